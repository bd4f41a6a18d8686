#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace win32 {

// The names in the folder an open handle (with FILE_LIST_DIRECTORY) stands for, "." and ".."
// left out. Read through the handle, so they are the entries of that very folder whatever its
// path names by now. Reading stops once more than `limit` names have come, so a huge folder costs
// no more than a small one. `complete` is false when the listing could not be read to its end or
// holds more than `limit` names.
std::vector<std::wstring> FolderEntryNames(HANDLE folder, size_t limit, bool& complete);

}  // namespace win32
