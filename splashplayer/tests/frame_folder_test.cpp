/*
 * Tests which files SplashWindow::LoadFrames lists from a folder, in what order, and what frame
 * size it takes from them. The fixture starts a GDI+ session before each test, since the size
 * reads need it. Each test fills a fresh temporary folder, builds a SplashWindow on it and calls
 * LoadFrames before reading FramePaths, FrameCount, FrameIndex or the frame size. A first frame
 * that cannot be read, or that is refused, is still listed but leaves the size at 0 by 0.
 */
#include "ForeignPictures.h"
#include "SplashWindow.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "win32/GdiPlusSession.h"

#include <gtest/gtest.h>
#include <gdiplus.h>

#include <functional>
#include <string>
#include <vector>

using testing_support::TempFolder;
using testing_support::WriteFileBytes;
using testing_support::WriteLargeGreyPng;
using testing_support::WriteSolidPng;

namespace {

// GDI+ for the frame-size reads of LoadFrames.
class FrameFolderTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp skips the test body, so no size check runs without GDI+.
    void SetUp() override { ASSERT_TRUE(gdiPlus_.Started()); }

    std::vector<std::wstring> NamesOf(const SplashWindow& splash) {
        std::vector<std::wstring> names;
        for (const auto& path : splash.FramePaths()) {
            // rfind with start 0 can only match at position 0, so this is a prefix test on the
            // folder.
            EXPECT_EQ(path.rfind(splash.FrameFolder(), 0), 0u) << "frame outside the folder";
            // The name is the path minus the folder prefix; the expected names carry no leading
            // backslash whether the folder is given with a trailing backslash or without one.
            names.push_back(path.substr(splash.FrameFolder().size()));
        }
        return names;
    }

    // A folder whose first frame `write` makes, then a readable 20 x 20 frame: both are listed,
    // and the frame size stays 0 by 0.
    void ExpectUnreadableFirstFrame(const std::function<bool(const std::wstring&)>& write) {
        ASSERT_TRUE(write(folder_ / L"1.png"));
        ASSERT_TRUE(WriteSolidPng(folder_ / L"2.png", 20, 20, 0, 255, 0));
        SplashWindow splash(folder_.Path(), 0, 0);
        splash.LoadFrames();
        // The unreadable frame still counts: listing does not depend on decoding.
        EXPECT_EQ(splash.FrameCount(), 2);
        EXPECT_EQ(splash.FrameWidth(), 0);
        EXPECT_EQ(splash.FrameHeight(), 0);
    }

    win32::GdiPlusSession gdiPlus_;
    TempFolder folder_;
};

TEST_F(FrameFolderTest, TakesPngFilesInNumberOrder) {
    for (const wchar_t* name : {L"10.png", L"2.png", L"1.png", L"9.png", L"010.png"}) {
        ASSERT_TRUE(WriteSolidPng(folder_ / name, 4, 4, 255, 0, 0));
    }
    SplashWindow splash(folder_.Path(), 0, 0);
    splash.LoadFrames();
    // "010.png" sorts before "9.png" while "10.png" sorts after it, so the order is not by numeric
    // value alone.
    EXPECT_EQ(NamesOf(splash), (std::vector<std::wstring>{L"1.png", L"2.png", L"010.png", L"9.png", L"10.png"}));
    EXPECT_EQ(splash.FrameCount(), 5);
    // After loading, playback starts at the first listed frame.
    EXPECT_EQ(splash.FrameIndex(), 0);
}

TEST_F(FrameFolderTest, SkipsFoldersAndDotNamesButNotUpperCaseExtensions) {
    // A directory whose name ends in .png is skipped like any other non-file.
    ASSERT_TRUE(CreateDirectoryW((folder_ / L"x.png").c_str(), nullptr));
    ASSERT_TRUE(WriteSolidPng(folder_ / L".1.png", 4, 4, 0, 255, 0));
    ASSERT_TRUE(WriteSolidPng(folder_ / L"A.PNG", 4, 4, 0, 0, 255));
    ASSERT_TRUE(WriteFileBytes(folder_ / L"3.txt", "not a frame"));
    // The trailing backslash must not change the listed names.
    SplashWindow splash(folder_.Path() + L"\\", 0, 0);
    splash.LoadFrames();
    EXPECT_EQ(NamesOf(splash), (std::vector<std::wstring>{L"A.PNG"}));
}

TEST_F(FrameFolderTest, FrameSizeIsTheFirstFramesSize) {
    ASSERT_TRUE(WriteSolidPng(folder_ / L"1.png", 40, 30, 255, 0, 0));
    ASSERT_TRUE(WriteSolidPng(folder_ / L"2.png", 90, 10, 0, 255, 0));
    SplashWindow splash(folder_.Path(), 0, 0);
    splash.LoadFrames();
    EXPECT_EQ(splash.FrameWidth(), 40);
    EXPECT_EQ(splash.FrameHeight(), 30);
}

TEST_F(FrameFolderTest, UnreadableFirstFrameLeavesTheSizeZero) {
    ExpectUnreadableFirstFrame([](const std::wstring& path) { return WriteFileBytes(path, "this is no PNG"); });
}

// The longest side the splash opens: 4096 pixels.
TEST_F(FrameFolderTest, FrameAtTheSideBoundIsRead) {
    // 4096 is the largest side that is read; 4097 on either side is refused below.
    ASSERT_TRUE(WriteSolidPng(folder_ / L"1.png", 4096, 2, 0, 0, 255));
    SplashWindow splash(folder_.Path(), 0, 0);
    splash.LoadFrames();
    EXPECT_EQ(splash.FrameWidth(), 4096);
    EXPECT_EQ(splash.FrameHeight(), 2);
}

// First frames that GDI+ could decode but the splash must not open: pictures of other kinds
// named .png (GDI+ goes by content) and PNGs above the bounds. Each is a frame that cannot
// be read, so the size stays 0 by 0 and nothing will be shown.
struct RefusedFrameCase {
    const char* name;
    std::function<bool(const std::wstring&)> write;
};

// Inherits the fixture, so GDI+ is started and the folder is fresh for each case.
class RefusedFirstFrameTest : public FrameFolderTest, public ::testing::WithParamInterface<RefusedFrameCase> {};

TEST_P(RefusedFirstFrameTest, LeavesTheSizeZero) { ExpectUnreadableFirstFrame(GetParam().write); }

bool WriteEncoded(const std::wstring& path, const wchar_t* mimeType) {
    return splash_tests::WriteEncodedPicture(path, mimeType, 40, 30, RGB(30, 160, 30));
}

// The pixel-bound case is 4096 x 2026 = 8,298,496 pixels, within the side bound, while 4096 x 2 =
// 8,192 is read, so the pixel bound lies between those two counts.
INSTANTIATE_TEST_SUITE_P(
    Frames, RefusedFirstFrameTest,
    ::testing::Values(
        RefusedFrameCase{"MetafileOfSixMetres",
                         [](const std::wstring& path) { return splash_tests::WriteMetafile(path, 6000, 6000); }},
        RefusedFrameCase{"Bitmap", [](const std::wstring& path) { return WriteEncoded(path, L"image/bmp"); }},
        RefusedFrameCase{"Jpeg", [](const std::wstring& path) { return WriteEncoded(path, L"image/jpeg"); }},
        RefusedFrameCase{"Tiff", [](const std::wstring& path) { return WriteEncoded(path, L"image/tiff"); }},
        RefusedFrameCase{"PngWiderThanTheBound",
                         [](const std::wstring& path) { return WriteSolidPng(path, 4097, 2, 0, 0, 255); }},
        RefusedFrameCase{"PngTallerThanTheBound",
                         [](const std::wstring& path) { return WriteSolidPng(path, 2, 4097, 0, 0, 255); }},
        RefusedFrameCase{"PngAboveThePixelBound",
                         [](const std::wstring& path) { return WriteLargeGreyPng(path, 4096, 2026, 90); }}),
    [](const ::testing::TestParamInfo<RefusedFrameCase>& info) { return std::string(info.param.name); });

TEST_F(FrameFolderTest, EmptyOrMissingFolderGivesNoFrames) {
    SplashWindow empty(folder_.Path(), 0, 0);
    empty.LoadFrames();
    EXPECT_EQ(empty.FrameCount(), 0);
    // A folder that does not exist gives an empty list, the same as an empty folder, and not an
    // error.
    SplashWindow missing(folder_ / L"nowhere", 0, 0);
    missing.LoadFrames();
    EXPECT_EQ(missing.FrameCount(), 0);
}

}  // namespace
