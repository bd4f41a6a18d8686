/*
 * Checks the command-line helpers and a SplashWindow that is never created. ReadMilliseconds must
 * read unsigned decimal text, and SplashWindow must use defaults for zero times and end its folder
 * in exactly one backslash. ArgumentError must give a message for a missing argument or a path
 * that is not a folder, and null when the arguments are usable.
 */
#include "SplashArguments.h"
#include "SplashWindow.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct MillisecondsCase {
    const wchar_t* text;
    uint32_t value;
};

class ReadMillisecondsTest : public ::testing::TestWithParam<MillisecondsCase> {};

TEST_P(ReadMillisecondsTest, ReadsAsUnsignedDecimal) {
    EXPECT_EQ(ReadMilliseconds(GetParam().text), GetParam().value);
}

// "-1" wraps to 4294967295, as wcstoul does, while 4294967296, one past the 32-bit range, gives 0.
// "010" is decimal 10 here, unlike a frame name.
INSTANTIATE_TEST_SUITE_P(Texts, ReadMillisecondsTest,
                         ::testing::Values(MillisecondsCase{L"25", 25}, MillisecondsCase{L"0", 0},
                                           MillisecondsCase{L"abc", 0}, MillisecondsCase{L"", 0},
                                           MillisecondsCase{nullptr, 0}, MillisecondsCase{L"40ms", 40},
                                           MillisecondsCase{L"  +7", 7}, MillisecondsCase{L"010", 10},
                                           MillisecondsCase{L"-1", 4294967295u},
                                           MillisecondsCase{L"4294967296", 0}),
    testing_support::NamedBy(&MillisecondsCase::text));

TEST(SplashWindowTest, ZeroValuesGiveTheDefaults) {
    SplashWindow splash(L"C:\\frames", 0, 0);
    // A zero interval gives 50 ms between frames, and a zero display time gives 3000 ms.
    EXPECT_EQ(splash.FrameInterval(), 50u);
    EXPECT_EQ(splash.DisplayTime(), 3000u);
    SplashWindow given(L"C:\\frames", 25, 700);
    EXPECT_EQ(given.FrameInterval(), 25u);
    EXPECT_EQ(given.DisplayTime(), 700u);
}

TEST(SplashWindowTest, FolderEndsInExactlyOneBackslash) {
    EXPECT_EQ(SplashWindow(L"C:\\frames", 0, 0).FrameFolder(), L"C:\\frames\\");
    EXPECT_EQ(SplashWindow(L"C:\\frames\\", 0, 0).FrameFolder(), L"C:\\frames\\");
    // An empty folder still gets the backslash, giving a lone "\".
    EXPECT_EQ(SplashWindow(L"", 0, 0).FrameFolder(), L"\\");
}

TEST(SplashWindowTest, StartsWithNoWindowAndNoFrames) {
    SplashWindow splash(L"C:\\frames", 0, 0);
    EXPECT_EQ(splash.Window(), nullptr);
    EXPECT_EQ(splash.FrameCount(), 0);
    EXPECT_EQ(splash.FrameWidth(), 0);
    EXPECT_EQ(splash.FrameHeight(), 0);
    // Without Create there is no window and no frame, so Run returns false at once.
    EXPECT_FALSE(splash.Run(GetModuleHandleW(nullptr)));
}

}  // namespace

namespace {

TEST(ArgumentErrorTest, NamesWhatIsWrongWithTheCommandLine) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const wchar_t* withFolder[] = {folder, L"25"};
    const wchar_t* withFile[] = {program};
    const wchar_t* withNothing[] = {L"Z:\\no\\such\\folder"};

    EXPECT_STREQ(ArgumentError(0, nullptr), L"参数个数小于1");
    // A path to a file, here this test program, gets the same message as a path that does not
    // exist.
    EXPECT_STREQ(ArgumentError(1, withFile), L"图片路径不存在");
    EXPECT_STREQ(ArgumentError(1, withNothing), L"图片路径不存在");
    // With an existing folder and an interval, there is nothing to report, so the result is null.
    EXPECT_EQ(ArgumentError(2, withFolder), nullptr);
}

}  // namespace
