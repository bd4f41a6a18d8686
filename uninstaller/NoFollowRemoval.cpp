#include "NoFollowRemoval.h"

#include "FolderEntries.h"
#include "UniqueHandle.h"

#include <windows.h>

#include <vector>

namespace {

bool Gone(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// What the handle is, with a link that only the name shows: Wine reports a Unix link to a folder
// as a reparse point by its name, while a handle opened on it already leads to the target.
DWORD AttributesOf(HANDLE handle, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return INVALID_FILE_ATTRIBUTES;
    const DWORD named = GetFileAttributesW(path.c_str());
    if (named == INVALID_FILE_ATTRIBUTES) return INVALID_FILE_ATTRIBUTES;
    return info.dwFileAttributes | (named & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool ClearReadOnly(HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // zero times are left as they are
    const DWORD kept = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool Remove(const std::wstring& path) {
    // The name itself, never what a link leads to. Opened without sharing delete, so while its
    // contents go the folder cannot be renamed away and a link put in its place: every child path
    // below stays inside it.
    const Utils::UniqueHandle handle(CreateFileW(path.c_str(),
                                                 DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES |
                                                     FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.Valid()) return Gone(path);
    const DWORD attributes = AttributesOf(handle.Get(), path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        bool complete = false;
        for (const std::wstring& name : FolderEntryNames(handle.Get(), complete)) {
            if (!Remove(path + L"\\" + name)) return false;
        }
        if (!complete) return false;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 && !ClearReadOnly(handle.Get(), attributes)) return false;
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

}  // namespace

bool RemoveWithoutFollowingLinks(const std::wstring& path) {
    // A removal that reports success may still leave the name (Wine keeps a link whose target it
    // cannot treat as one), so the name itself decides.
    Remove(path);
    return Gone(path);
}
