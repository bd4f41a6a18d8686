/*
 * Gives the path of a named file beside the running executable: the module path up to its last
 * slash or backslash, followed by the name.
 */
#include "testing/PeerPath.h"

#include <windows.h>

namespace testing_support {

std::wstring PeerPath(const std::wstring& fileName) {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + fileName;
}

}  // namespace testing_support
