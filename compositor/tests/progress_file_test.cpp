#include <gtest/gtest.h>

#include <windows.h>

#include "ProgressFile.h"
#include "testing/TempFolder.h"

namespace mattivo {
namespace {

TEST(ProgressLine, LiteralAndGeneralFormat) {
    EXPECT_EQ(ProgressLine(12.5, L'.'), L"ExportProgress---12.5");
    EXPECT_EQ(ProgressLine(100, L'.'), L"ExportProgress---100");
    EXPECT_EQ(ProgressLine(-1, L'.'), L"ExportProgress----1");
    EXPECT_EQ(ProgressLine(35.5, L','), L"ExportProgress---35,5");
}

TEST(ProgressFile, AppendsUtf8LinesWithCrLfAfterWhatIsThere) {
    const testing_support::TempFolder folder;
    const std::wstring path = folder / L"进度.txt";
    ASSERT_TRUE(testing_support::WriteFileBytes(path, "ExportProgress---100\r\n"));
    {
        ProgressFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.WriteLine(L"ExportProgress---35.5"));
        ASSERT_TRUE(file.WriteLine(L"é"));
    }
    EXPECT_EQ(testing_support::ReadFileBytes(path), "ExportProgress---100\r\nExportProgress---35.5\r\n\xC3\xA9\r\n");
}

TEST(ProgressFile, CreatesAMissingFileWithoutByteOrderMark) {
    const testing_support::TempFolder folder;
    const std::wstring path = folder / L"p.txt";
    {
        ProgressFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.WriteLine(L"x"));
    }
    EXPECT_EQ(testing_support::ReadFileBytes(path), "x\r\n");
}

TEST(ProgressFile, OthersMayReadWhileItIsOpenButNotWrite) {
    const testing_support::TempFolder folder;
    const std::wstring path = folder / L"p.txt";
    ProgressFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.WriteLine(L"ExportProgress---1"));
    // Each line is in the file at once, not held in a buffer.
    EXPECT_EQ(testing_support::ReadFileBytes(path), "ExportProgress---1\r\n");
    const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
}

TEST(ProgressFile, MissingFolderCannotBeOpened) {
    const testing_support::TempFolder folder;
    ProgressFile file;
    EXPECT_FALSE(file.Open(folder / L"no such folder\\p.txt"));
    EXPECT_FALSE(file.WriteLine(L"x"));
    EXPECT_FALSE(testing_support::FileExists(folder / L"no such folder"));
}

}  // namespace
}  // namespace mattivo
