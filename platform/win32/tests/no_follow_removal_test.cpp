// Removal of a tree without following links, within its bound; the uninstaller's work-folder
// tests add the links Wine makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/CaseName.h"
#include "testing/TempFolder.h"
#include "win32/FolderEntries.h"
#include "win32/NoFollowRemoval.h"
#include "win32/UniqueHandle.h"

using testing_support::FileExists;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

// An ASSERT in a helper returns only from the helper, so callers wrap these helpers in
// ASSERT_NO_FATAL_FAILURE to stop the test.
void Folder(const std::wstring& path) { ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)); }

// The content is read back in the hard-link test to show that the file was left untouched.
void ReadOnlyFile(const std::wstring& path) {
    ASSERT_TRUE(WriteFileBytes(path, "kept"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

// Makes levels+1 folders: path, then path\d, path\d\d and so on. With 3 levels, the deepest folder
// is empty and sits at depth 3.
void Nested(const std::wstring& path, int levels) {
    std::wstring level = path;
    ASSERT_NO_FATAL_FAILURE(Folder(level));
    for (int i = 0; i < levels; ++i) {
        level += L"\\d";
        ASSERT_NO_FATAL_FAILURE(Folder(level));
    }
}

// Makes a folder of count empty files named 0 to count-1, so count+1 entries in all.
void Files(const std::wstring& path, int count) {
    ASSERT_NO_FATAL_FAILURE(Folder(path));
    for (int i = 0; i < count; ++i) ASSERT_TRUE(WriteFileBytes(path + L"\\" + std::to_wstring(i), ""));
}

struct RemovalCase {
    const char* name;
    std::function<void(const std::wstring& path)> plant;
    win32::RemovalBound bound;
    bool gone;
};

std::ostream& operator<<(std::ostream& out, const RemovalCase& c) { return out << c.name; }

class RemovalTest : public ::testing::TestWithParam<RemovalCase> {};

// With {8, 5} and 4 files, the folder takes one entry and its files take the other 4. A fifth file
// leaves the listing past the bound, and the folder stays whole. With {3, 10}, Nested(p, 4) puts a
// folder at depth 3 that still holds one more.
TEST_P(RemovalTest, RemovesWhatTheBoundReaches) {
    const RemovalCase& c = GetParam();
    TempFolder root;
    const std::wstring path = root / L"name";
    ASSERT_NO_FATAL_FAILURE(c.plant(path));
    // A copy is needed, since the removal counts the bound down and the parameter is const.
    win32::RemovalBound bound = c.bound;
    // The result and the name's presence must agree, since the removal reports whether the name is
    // gone.
    EXPECT_EQ(win32::RemoveWithoutFollowingLinks(path, bound), c.gone);
    EXPECT_EQ(FileExists(path), !c.gone);
}

// A folder at depth 0 holds its files at depth 1: 2 levels below the name need a bound of 2.
INSTANTIATE_TEST_SUITE_P(
    Trees, RemovalTest,
    ::testing::Values(
        RemovalCase{"Nothing", [](const std::wstring&) {}, {8, 10}, true},
        RemovalCase{"AFile", [](const std::wstring& p) { ASSERT_TRUE(WriteFileBytes(p, "x")); }, {8, 10}, true},
        RemovalCase{"AReadOnlyFile", [](const std::wstring& p) { ReadOnlyFile(p); }, {8, 10}, true},
        RemovalCase{"AFolderOfFilesAndFolders",
                    [](const std::wstring& p) {
                        Folder(p);
                        ASSERT_TRUE(WriteFileBytes(p + L"\\a.txt", "x"));
                        Folder(p + L"\\sub");
                        // A read-only file one level down, so the attribute must be dealt with
                        // inside the tree as well as at its top.
                        ReadOnlyFile(p + L"\\sub\\ro.txt");
                    },
                    {8, 10},
                    true},
        RemovalCase{"AsDeepAsTheBound", [](const std::wstring& p) { Nested(p, 3); }, {3, 10}, true},
        RemovalCase{"DeeperThanTheBound", [](const std::wstring& p) { Nested(p, 4); }, {3, 10}, false},
        RemovalCase{"AsManyNamesAsTheBound", [](const std::wstring& p) { Files(p, 4); }, {8, 5}, true},
        RemovalCase{"MoreNamesThanTheBound", [](const std::wstring& p) { Files(p, 5); }, {8, 5}, false}),
    testing_support::NamedBy(&RemovalCase::name));

TEST(NoFollowRemoval, AFileInUseStaysAndSoDoesItsFolder) {
    TempFolder root;
    const std::wstring folder = root / L"name";
    Folder(folder);
    ASSERT_TRUE(WriteFileBytes(folder + L"\\busy.txt", "x"));
    // The file is open without delete sharing, so it cannot be opened for removal; its folder
    // stops there and is left with it.
    const win32::UniqueHandle busy(CreateFileW((folder + L"\\busy.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy.Valid());
    win32::RemovalBound bound{8, 10};
    EXPECT_FALSE(win32::RemoveWithoutFollowingLinks(folder, bound));
    EXPECT_TRUE(FileExists(folder + L"\\busy.txt"));
}

// The read-only attribute belongs to the file under every name: a second name in the tree goes
// without the first losing it.
TEST(NoFollowRemoval, ASecondNameOfAReadOnlyFileLeavesTheFileAsItWas) {
    TempFolder root;
    const std::wstring outside = root / L"outside.txt";
    ReadOnlyFile(outside);
    const std::wstring folder = root / L"name";
    Folder(folder);
    ASSERT_TRUE(CreateHardLinkW((folder + L"\\second.txt").c_str(), outside.c_str(), nullptr));
    win32::RemovalBound bound{8, 10};
    // The result goes unchecked. The second name goes only where the system takes the delete that
    // ignores read-only, since the attribute is never cleared on a file with two links.
    win32::RemoveWithoutFollowingLinks(folder, bound);
    EXPECT_EQ(GetFileAttributesW(outside.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(testing_support::ReadFileBytes(outside), "kept");
    // Clears the attribute, so the file no longer refuses deletion.
    SetFileAttributesW(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FolderEntries, ListsThroughTheHandleAndStopsPastTheLimit) {
    TempFolder root;
    const std::wstring folder = root / L"list";
    ASSERT_NO_FATAL_FAILURE(Files(folder, 3));
    const win32::UniqueHandle handle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(handle.Valid());
    bool complete = false;
    std::vector<std::wstring> names = win32::FolderEntryNames(handle.Get(), 3, complete);
    // The listing order is not fixed, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"0", L"1", L"2"}));
    EXPECT_TRUE(complete);
    // Listing again restarts from the top of the same handle, and three names exceed a limit of 2.
    win32::FolderEntryNames(handle.Get(), 2, complete);
    EXPECT_FALSE(complete);
}

}  // namespace
