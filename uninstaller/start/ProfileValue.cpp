#include "ProfileValue.h"

#include <windows.h>

#include <algorithm>

namespace {

// The read buffer grows up to this many characters, room for the longest path the system can
// name; a value that still does not fit names no file.
constexpr DWORD kMaxValueCapacity = 32768;

}  // namespace

std::optional<std::wstring> ReadProfileValue(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                                             const std::wstring& file) {
    // A value that fills the buffer may have been cut, so it is read again with more room.
    for (DWORD capacity = MAX_PATH;; capacity = std::min(capacity * 2, kMaxValueCapacity)) {
        std::wstring value(capacity, L'\0');
        const DWORD length = GetPrivateProfileStringW(section, key, fallback, &value[0], capacity, file.c_str());
        if (length + 1 < capacity) {
            value.resize(length);
            return value;
        }
        if (capacity >= kMaxValueCapacity) return std::nullopt;
    }
}
