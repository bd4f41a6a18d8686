#include "win32/NoFollowRemoval.h"

#include "win32/FolderEntries.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <vector>

namespace win32 {
namespace {

// The extended disposition (Windows 10 1809 on); declared here since the headers offer it only to
// programs built for that version alone.
constexpr FILE_INFO_BY_HANDLE_CLASS kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;
struct DispositionInfoEx {
    DWORD flags;
};

bool Gone(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The full path the handle stands for, as the system resolved it; empty on failure.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

std::wstring LastComponent(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// Whether the handle is what `path` names: that entry of the folder whose final path is
// `folderPath`, and no link the handle does not show. Wine opens a Unix link's target, and shows
// the link by its name only for a link to a folder (as a reparse point); whatever is done through
// such a handle happens to the target. On Windows a link opened as one is the link through its
// handle too.
bool HandleIsTheName(const BY_HANDLE_FILE_INFORMATION& info, const std::wstring& finalPath, const std::wstring& path,
                     const std::wstring& folderPath) {
    const DWORD named = GetFileAttributesW(path.c_str());
    if (named == INVALID_FILE_ATTRIBUTES) return false;
    if ((named & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    const std::wstring expected = folderPath + L"\\" + LastComponent(path);
    return !folderPath.empty() && CompareStringOrdinal(finalPath.c_str(), static_cast<int>(finalPath.size()),
                                                       expected.c_str(), static_cast<int>(expected.size()),
                                                       TRUE) == CSTR_EQUAL;
}

bool ClearReadOnly(HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // zero times are left as they are
    const DWORD kept = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool MarkForDeletion(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// A read-only name goes with its attribute left as it is where the system can do that. Otherwise
// the attribute is cleared first, but only on a file with no other name: the attributes belong to
// the file, so clearing them would change it under every other name too.
bool MarkReadOnlyForDeletion(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
    DispositionInfoEx disposition{kDispositionDelete | kDispositionIgnoreReadOnly};
    if (SetFileInformationByHandle(handle, kFileDispositionInfoEx, &disposition, sizeof(disposition))) return true;
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!folder && info.nNumberOfLinks != 1) return false;
    return ClearReadOnly(handle, info.dwFileAttributes) && MarkForDeletion(handle);
}

// `folderPath` is the final path of the folder that holds the name.
bool Remove(const std::wstring& path, const std::wstring& folderPath, int depth, RemovalBound& bound) {
    // The name itself, never what a link leads to. Opened without sharing delete, so while its
    // contents go the folder cannot be renamed away and a link put in its place: every child path
    // below stays inside it.
    const UniqueHandle handle(CreateFileW(path.c_str(),
                                                 DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES |
                                                     FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.Valid()) return Gone(path);
    if (bound.entriesLeft == 0) return false;
    --bound.entriesLeft;
    BY_HANDLE_FILE_INFORMATION info{};
    const std::wstring finalPath = FinalPath(handle.Get());
    if (!GetFileInformationByHandle(handle.Get(), &info) || !HandleIsTheName(info, finalPath, path, folderPath)) {
        return false;
    }
    const DWORD attributes = info.dwFileAttributes;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // Listed only as far as the bound reaches: a folder holding more, or deeper, is left whole.
        bool complete = false;
        const std::vector<std::wstring> names = FolderEntryNames(handle.Get(), bound.entriesLeft, complete);
        if (!complete) {
            // Reading the names was the bound's worth of work: every name tried after this one
            // that holds anything is left too, so the names held cost no more than one.
            bound.entriesLeft = 0;
            return false;
        }
        if (!names.empty() && depth >= bound.maxDepth) return false;
        for (const std::wstring& name : names) {
            if (!Remove(path + L"\\" + name, finalPath, depth + 1, bound)) return false;
        }
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return MarkReadOnlyForDeletion(handle.Get(), info);
    return MarkForDeletion(handle.Get());
}

}  // namespace

bool RemoveWithoutFollowingLinks(const std::wstring& path, RemovalBound& bound) {
    // A removal that reports success may still leave the name (Wine keeps a link whose target it
    // cannot treat as one), so the name itself decides.
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return false;
    // The folder above is whatever it resolves to: only names from here on are never followed.
    const UniqueHandle folder(CreateFileW(path.substr(0, separator).c_str(), FILE_READ_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.Valid()) return Gone(path);
    Remove(path, FinalPath(folder.Get()), 0, bound);
    return Gone(path);
}

}  // namespace win32
