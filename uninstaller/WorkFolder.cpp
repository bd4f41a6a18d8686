#include "WorkFolder.h"

#include "FolderEntries.h"
#include "NoFollowRemoval.h"
#include "WorkFolderSecurity.h"

namespace {

bool IsPlainFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Opens what the name holds now, never through a link, and keeps it only when it is what was just
// made: a folder, not a link, with nothing in it.
Utils::UniqueHandle OpenMadeFolder(const std::wstring& path) {
    Utils::UniqueHandle folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder.Valid()) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    // By the handle on Windows; by the name as well, since Wine shows a Unix link only there.
    if (!GetFileInformationByHandle(folder.Get(), &info) || !IsPlainFolder(info.dwFileAttributes) ||
        !IsPlainFolder(GetFileAttributesW(path.c_str()))) {
        return {};
    }
    bool complete = false;
    if (!FolderEntryNames(folder.Get(), complete).empty() || !complete) return {};
    return folder;
}

WorkFolder MakeAt(const std::wstring& path, WorkFolderSecurity& security, const CreateFolderFunction& create) {
    if (!RemoveWithoutFollowingLinks(path)) return {};
    // Fails on anything that came back under the name since: it is never taken as ours.
    if (!create(path.c_str(), security.Attributes())) return {};
    WorkFolder folder;
    folder.hold = OpenMadeFolder(path);
    if (folder.hold.Valid()) folder.path = path + L"\\";
    return folder;
}

}  // namespace

WorkFolder MakeWorkFolder(const std::wstring& base, WorkFolderSecurity& security, const CreateFolderFunction& create) {
    if (!security.Valid()) return {};
    for (int suffix = 0; suffix <= kWorkFolderSuffixes; ++suffix) {
        WorkFolder folder = MakeAt(suffix == 0 ? base : base + L"." + std::to_wstring(suffix), security, create);
        if (!folder.path.empty()) return folder;
    }
    return {};
}
