#pragma once
#include <string>

namespace clearvo_test {

// Puts a Unix symbolic link at `link` that leads to `target` (both Windows paths), as any program
// of the user can on the Unix system under Wine; Wine follows such a link like a junction. True
// once the link shows under its Windows name (a link to a folder as a reparse point, one to a file
// as that file); false when it could not be made (not under Wine, no target).
bool MakeUnixLink(const std::wstring& link, const std::wstring& target);

}  // namespace clearvo_test
