/*
 * Creates a uniquely named folder under the system temp path and removes it, with everything it
 * holds, when the TempFolder ends; also provides small whole-file helpers. RemoveTree deletes
 * links as links, not their targets.
 */
#include "testing/TempFolder.h"

#include "win32/FindHandle.h"
#include "win32/NoFollowRemoval.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace testing_support {
namespace {

// Calls `visit` with the name and attributes of each entry of `folder` but "." and "..".
template <typename Visit>
void ForEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW data;
    const win32::FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!search) return;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") visit(name, data.dwFileAttributes);
    } while (FindNextFileW(search.Get(), &data));
}

}  // namespace

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base(temp, n);
    // A trailing backslash is removed because one is added back before the name.
    if (!base.empty() && base.back() == L'\\') base.pop_back();
    for (;;) {
        // The name combines the process id, the tick count and a counter shared by all instances;
        // the loop retries only when the name already exists.
        std::wstring candidate = base + L"\\lt_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                 std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(counter++);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        // Any other error leaves path_ empty, and the destructor then removes nothing.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

TempFolder::~TempFolder() {
    if (!path_.empty()) RemoveTree(path_);
}

bool RemoveTree(const std::wstring& path) {
    // Tests plant links to files and folders outside their trees: those go as links, their
    // targets untouched. A test's own tree has no bound worth keeping.
    win32::RemovalBound bound{64, SIZE_MAX};
    return win32::RemoveWithoutFollowingLinks(path, bound);
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS replaces any existing file, and share mode 0 keeps other openers out while the
    // handle is open.
    const win32::UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path) {
    const win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A failure to open and an empty file both give an empty string.
    if (!file) return {};
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) out.append(buffer, got);
    return out;
}

bool FileExists(const std::wstring& path) {
    // Returns true for folders as well as files.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> FileNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    ForEachEntry(folder, [&names](const std::wstring& name, DWORD attributes) {
        // Lists only the files of this folder, not its subfolders or their contents; the result is
        // sorted, and empty when the folder cannot be listed.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
