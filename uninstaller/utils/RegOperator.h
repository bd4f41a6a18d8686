#pragma once
#include <windows.h>

namespace Utils {

// Registry helpers of the finish clean-up.
class RegOperator {
public:
    // The capacity, in wide characters, of the key-path buffer that RegDelnodeRecurse works in.
    static constexpr size_t kKeyPathCapacity = 520;

    // Deletes `keyPath` under `root` with all its subkeys, depth first. `keyPath` is the caller's
    // buffer of kKeyPathCapacity characters: subkey names are appended to it while the walk goes
    // down and cut off again on the way back. A missing key counts as removed; a subkey that
    // cannot be deleted stops the removal of every key above it. A registry link, the key itself
    // or one below it, is deleted as a link; the key it leads to is never touched.
    static bool RegDelnodeRecurse(HKEY root, wchar_t* keyPath);
};

}  // namespace Utils
