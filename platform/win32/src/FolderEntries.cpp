/*
 * Lists a folder's names through an open handle and stops once more names than the limit are
 * gathered. It also reports whether the listing reached its real end within the limit.
 */
#include "win32/FolderEntries.h"

namespace win32 {

std::vector<std::wstring> FolderEntryNames(HANDLE folder, size_t limit, bool& complete) {
    std::vector<std::wstring> names;
    // The entries are 8-byte aligned records.
    std::vector<LONGLONG> buffer(64 * 1024 / sizeof(LONGLONG));
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(LONGLONG));
    // The restart class makes the first call list from the top, even on a handle listed before;
    // later calls continue from there.
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    while (names.size() <= limit && GetFileInformationByHandleEx(folder, kind, buffer.data(), size)) {
        kind = FileIdBothDirectoryInfo;
        const BYTE* entry = reinterpret_cast<const BYTE*>(buffer.data());
        for (;;) {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(entry);
            const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") names.push_back(name);
            if (info->NextEntryOffset == 0) break;
            entry += info->NextEntryOffset;
        }
    }
    // The loop ends either when a call fails or when the names pass the limit. Only a failure with
    // ERROR_NO_MORE_FILES, with the names still within the limit, counts as complete.
    complete = names.size() <= limit && GetLastError() == ERROR_NO_MORE_FILES;
    return names;
}

}  // namespace win32
