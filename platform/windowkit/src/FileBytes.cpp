/*
 * File helpers for skin loading: a whole-file read with a size cap, and a test for drive or UNC
 * paths.
 */
#include "FileBytes.h"

#include "win32/UniqueHandle.h"

namespace DuiLib {

bool ReadFileBytes(const std::wstring& path, std::size_t maxSize, std::vector<BYTE>& bytes) {
    // Owned, so a throwing allocation on the way cannot leak the file.
    const win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    LARGE_INTEGER size{};
    // Only sizes below 2 GiB pass, because ReadFile takes a DWORD length and the file is read in a
    // single call.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 || size.QuadPart >= 0x7FFFFFFF ||
        (maxSize != 0 && static_cast<unsigned long long>(size.QuadPart) > maxSize)) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    return ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
           read == bytes.size();
}

bool IsAbsolutePath(const std::wstring& path) {
    // Only "X:" and "\\\\" prefixes count, so "\\dir" or "/dir" are treated as relative.
    return path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
}

}  // namespace DuiLib
