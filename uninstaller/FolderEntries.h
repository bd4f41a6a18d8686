#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The names in the folder an open handle (with FILE_LIST_DIRECTORY) stands for, "." and ".."
// left out. Read through the handle, so they are the entries of that very folder whatever its
// path names by now. `complete` is false when the listing could not be read to its end.
std::vector<std::wstring> FolderEntryNames(HANDLE folder, bool& complete);
