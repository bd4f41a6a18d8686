#include "WorkFolder.h"

#include "RemovalBound.h"
#include "WorkFolderSecurity.h"
#include "win32/FolderEntries.h"
#include "win32/NoFollowRemoval.h"

#include <utility>

namespace {

bool IsPlainFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Keeps the held folder only when it is what was just made: a folder, not a link, with nothing in
// it.
bool IsFreshFolder(HANDLE folder, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    // By the handle on Windows; by the name as well, since Wine shows a Unix link only there.
    if (!GetFileInformationByHandle(folder, &info) || !IsPlainFolder(info.dwFileAttributes) ||
        !IsPlainFolder(GetFileAttributesW(path.c_str()))) {
        return false;
    }
    bool complete = false;
    return win32::FolderEntryNames(folder, 0, complete).empty() && complete;
}

WorkFolder MakeAt(const std::wstring& path, WorkFolderSecurity& security, const CreateFolderFunction& create,
                  win32::RemovalBound& bound) {
    if (!win32::RemoveWithoutFollowingLinks(path, bound)) return {};
    // Fails on anything that came back under the name since: it is never taken as ours.
    win32::UniqueHandle made = create(path, security.Attributes());
    if (!made.Valid() || !IsFreshFolder(made.Get(), path)) return {};
    WorkFolder folder;
    folder.hold = std::move(made);
    folder.path = path + L"\\";
    return folder;
}

}  // namespace

WorkFolder MakeWorkFolder(const std::wstring& base, WorkFolderSecurity& security, const CreateFolderFunction& create) {
    if (!security.Valid()) return {};
    win32::RemovalBound bound = WorkFolderRemovalBound();
    for (int suffix = 0; suffix <= kWorkFolderSuffixes; ++suffix) {
        WorkFolder folder = MakeAt(suffix == 0 ? base : base + L"." + std::to_wstring(suffix), security, create, bound);
        if (!folder.path.empty()) return folder;
    }
    return {};
}
