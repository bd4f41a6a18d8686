/*
 * Tests ProgressLine's text and ProgressFile's writing. Lines are appended as UTF-8 with CRLF
 * after any existing content, with no byte order mark, and each line reaches the file as soon as
 * it is written. While a file is open others may read it but not write it. Opening fails for a
 * missing folder or for any spelling of a run file, leaving nothing behind, and WriteLine then
 * fails as well.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "ProgressFile.h"
#include "testing/TempFolder.h"
#include "win32/UniqueHandle.h"

namespace mattivo {
namespace {

TEST(ProgressLine, LiteralAndGeneralFormat) {
    // The number follows "ExportProgress---" in its shortest form with the given separator: 100
    // has no fraction, and -1 adds its minus sign as a fourth dash.
    EXPECT_EQ(ProgressLine(12.5, L'.'), L"ExportProgress---12.5");
    EXPECT_EQ(ProgressLine(100, L'.'), L"ExportProgress---100");
    EXPECT_EQ(ProgressLine(-1, L'.'), L"ExportProgress----1");
    EXPECT_EQ(ProgressLine(35.5, L','), L"ExportProgress---35,5");
}

TEST(ProgressFile, AppendsUtf8LinesWithCrLfAfterWhatIsThere) {
    const testing_support::TempFolder folder;
    // A non-ASCII file name checks that the wide path reaches the file system whole.
    const std::wstring path = folder / L"进度.txt";
    ASSERT_TRUE(testing_support::WriteFileBytes(path, "ExportProgress---100\r\n"));
    {
        // The scope closes the file before its bytes are read back.
        ProgressFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.WriteLine(L"ExportProgress---35.5"));
        ASSERT_TRUE(file.WriteLine(L"é"));
    }
    // "é" is written as its UTF-8 bytes C3 A9.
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
    // Even asking for full sharing, a writer is refused, since the open handle shares reading
    // only.
    const win32::UniqueHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer);
}

// The run's inputs and output are never a progress file, whatever the spelling; a file made
// only to find that out is taken back.
TEST(ProgressFile, OneOfTheRunFilesIsNotOpened) {
    const testing_support::TempFolder folder;
    const std::wstring video = folder / L"video.y4m";
    ASSERT_TRUE(testing_support::WriteFileBytes(video, "the video"));
    // The empty entry must match no file.
    const std::vector<std::wstring> runFiles = {video, L"", folder / L"OUT.Y4M"};
    ProgressFile file;
    // The existing video in capitals is refused, and WriteLine after a failed Open fails too.
    EXPECT_FALSE(file.Open(folder / L"VIDEO.Y4M", runFiles));
    EXPECT_FALSE(file.WriteLine(L"x"));
    EXPECT_EQ(testing_support::ReadFileBytes(video), "the video");
    // out.y4m does not exist yet, but it matches OUT.Y4M, so it is refused and not left in the
    // folder.
    EXPECT_FALSE(file.Open(folder / L"out.y4m", runFiles));
    EXPECT_EQ(testing_support::FileNames(folder.Path()), std::vector<std::wstring>{L"video.y4m"});
    EXPECT_TRUE(file.Open(folder / L"p.txt", runFiles));
}

TEST(ProgressFile, MissingFolderCannotBeOpened) {
    const testing_support::TempFolder folder;
    ProgressFile file;
    // Open does not create the missing folder.
    EXPECT_FALSE(file.Open(folder / L"no such folder\\p.txt"));
    EXPECT_FALSE(file.WriteLine(L"x"));
    EXPECT_FALSE(testing_support::FileExists(folder / L"no such folder"));
}

}  // namespace
}  // namespace mattivo
