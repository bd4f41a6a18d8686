// Dawnelo as a user meets it: started as a process, its windows and exit codes observed from
// outside, frames read back from the screen.
#include "CostlyPngFrames.h"
#include "ForeignPictures.h"
#include "GdiPlusHandles.h"
#include "PictureCorpus.h"
#include "testing/CaseName.h"
#include "testing/ChildRun.h"
#include "testing/PngFixture.h"
#include "testing/ProcessWindows.h"
#include "testing/TempFolder.h"
#include "testing/WaitUntil.h"
#include "win32/GdiPlusSession.h"
#include "win32/UniqueHandle.h"
#include "win32/WindowDC.h"
#include "win32/WindowOwners.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr DWORD kExitFailure = static_cast<DWORD>(-1);
constexpr DWORD kWindowTimeoutMs = 20000;

std::wstring DawneloCommand(const std::wstring& arguments) {
    return QuoteArgument(DistPath(L"Dawnelo.exe")) + (arguments.empty() ? L"" : L" " + arguments);
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

POINT CenterOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

COLORREF ScreenPixel(POINT at) {
    const win32::WindowDC screen(nullptr);
    return GetPixel(screen.Get(), at.x, at.y);
}

// A splash window that has been centred: caption and border gone, moved off the 300 x 300
// square at the origin where it is created.
bool IsCentred(HWND window) {
    const RECT rect = WindowRect(window);
    const bool created = rect.left == 0 && rect.top == 0 && rect.right == 300 && rect.bottom == 300;
    return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == 0 && !created;
}

// The splash window once it has been centred. None when Dawnelo ends first or the wait runs out.
HWND WaitForCentredSplash(const ChildRun& run) {
    HWND splash = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindowsOf(run.ProcessId(), L"DawneloWnd")) {
                if (IsCentred(window)) splash = window;
            }
            return splash != nullptr || WaitForSingleObject(run.Process(), 0) == WAIT_OBJECT_0;
        },
        kWindowTimeoutMs);
    return WaitForSingleObject(run.Process(), 0) == WAIT_OBJECT_0 ? nullptr : splash;
}

// What a run did until it ended or the watch ran out.
struct RunWatch {
    bool ended = false;
    DWORD elapsedMs = 0;
    // The peak working set of the process: its own high-water mark, read while it lives, so the
    // last reading before the end holds the peak of the whole run.
    SIZE_T peakBytes = 0;
    bool anyWindow = false;
    bool centred = false;
};

// Watches a run, started at `start` (GetTickCount), for up to `timeoutMs` from then; `eachPoll`
// runs at every look, about every 20 ms.
RunWatch WatchRun(ChildRun& run, DWORD start, DWORD timeoutMs, const std::function<void()>& eachPoll = {}) {
    RunWatch watch;
    for (;;) {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(run.Process(), &counters, sizeof counters)) {
            watch.peakBytes = std::max(watch.peakBytes, counters.PeakWorkingSetSize);
        }
        for (HWND window : TopLevelWindowsOf(run.ProcessId())) {
            watch.anyWindow = true;
            watch.centred = watch.centred || IsCentred(window);
        }
        if (eachPoll) eachPoll();
        watch.ended = run.Wait(20);
        watch.elapsedMs = GetTickCount() - start;
        if (watch.ended || watch.elapsedMs >= timeoutMs) return watch;
    }
}

std::string Mebibytes(SIZE_T bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Why no centred splash came, for the failure message.
std::string NoSplash(const ChildRun& run) {
    if (run.ExitCode() == STILL_ACTIVE) return "Dawnelo runs, but no centred splash appeared";
    return "Dawnelo ended with exit code " + std::to_string(static_cast<long>(run.ExitCode())) +
           " before its splash was centred";
}

class DawneloProgramTest : public ::testing::Test {
protected:
    // A Dawnelo started outside these tests in the same Wine prefix holds the single-instance
    // mutex, and every start here would end at once with -1 and show nothing.
    void SetUp() override {
        if (win32::UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, L"Dawnelo"))) {
            FAIL() << "another Dawnelo is running in this Wine prefix; these tests need it ended";
        }
    }

    TempFolder frames_;
};

TEST_F(DawneloProgramTest, NoArgumentShowsThePathBoxAndExitsWithMinusOne) {
    ChildRun run(DawneloCommand(L""));
    ASSERT_TRUE(run.Started());
    HWND box = WaitForWindowOf(run.ProcessId(), L"#32770", kWindowTimeoutMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), L"Dawnelo");
    EXPECT_EQ(DialogMessageText(box), L"图片路径不存在");
    EXPECT_FALSE(run.Wait(300)) << "the program must wait for the box";
    ASSERT_TRUE(PressDialogButton(box, IDOK));
    ASSERT_TRUE(run.Wait(kWindowTimeoutMs));
    EXPECT_EQ(run.ExitCode(), kExitFailure);
}

TEST_F(DawneloProgramTest, MissingFolderShowsThePathBox) {
    ChildRun run(DawneloCommand(QuoteArgument(frames_ / L"missing") + L" 25 500"));
    HWND box = WaitForWindowOf(run.ProcessId(), L"#32770", kWindowTimeoutMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DialogMessageText(box), L"图片路径不存在");
    ASSERT_TRUE(PressDialogButton(box, IDOK));
    ASSERT_TRUE(run.Wait(kWindowTimeoutMs));
    EXPECT_EQ(run.ExitCode(), kExitFailure);
}

TEST_F(DawneloProgramTest, FolderWithoutFramesEndsAtOnceWithZero) {
    ASSERT_TRUE(WriteFileBytes(frames_ / L"notes.txt", "no frames here"));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 25 60000"));
    ASSERT_TRUE(run.Wait(kWindowTimeoutMs));
    EXPECT_EQ(run.ExitCode(), 0u);
}

TEST_F(DawneloProgramTest, DisplayTimeEndsTheRunWithZero) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 32, 32, 200, 30, 30));
    const DWORD start = GetTickCount();
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 800"));
    ASSERT_NE(WaitForCentredSplash(run), nullptr) << NoSplash(run);
    ASSERT_TRUE(run.Wait(kWindowTimeoutMs));
    EXPECT_GE(GetTickCount() - start, 800u);
    EXPECT_EQ(run.ExitCode(), 0u);
}

TEST_F(DawneloProgramTest, QuotedFolderEndingInBackslashIsTakenWhole) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 32, 32, 200, 30, 30));
    // The first element follows the program-name rules: the backslash before the closing
    // quotation mark stays part of the folder instead of escaping the quote.
    ChildRun run(DawneloCommand(L"\"" + frames_.Path() + L"\\\" 40 600"));
    ASSERT_NE(WaitForCentredSplash(run), nullptr) << NoSplash(run);
    ASSERT_TRUE(run.Wait(kWindowTimeoutMs));
    EXPECT_EQ(run.ExitCode(), 0u);
}

TEST_F(DawneloProgramTest, SecondInstanceExitsWithMinusOneAndShowsNothing) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 32, 32, 200, 30, 30));
    ChildRun first(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    ASSERT_NE(WaitForCentredSplash(first), nullptr) << NoSplash(first);

    ChildRun second(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    ASSERT_TRUE(second.Wait(kWindowTimeoutMs));
    EXPECT_EQ(second.ExitCode(), kExitFailure);
    EXPECT_TRUE(TopLevelWindowsOf(second.ProcessId()).empty());
    EXPECT_FALSE(first.Wait(0)) << "the first splash goes on";
}

// An event (or any object of another kind) holding the name gives no mutex at all: that run
// must give way as to a running splash, not play beside whatever holds the name.
TEST_F(DawneloProgramTest, NameHeldByAnEventCountsAsARunningInstance) {
    const win32::UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, L"Dawnelo"));
    ASSERT_TRUE(event);
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 32, 32, 200, 30, 30));
    const DWORD start = GetTickCount();
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    ASSERT_TRUE(run.Started());
    const RunWatch watch = WatchRun(run, start, kWindowTimeoutMs);
    ASSERT_TRUE(watch.ended) << "Dawnelo must end at once, not play";
    EXPECT_EQ(run.ExitCode(), kExitFailure);
    EXPECT_FALSE(watch.anyWindow) << "nothing may be shown";
}

TEST_F(DawneloProgramTest, LeftClickEndsTheRunAtOnce) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 80, 60, 30, 30, 200));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    const POINT centre = CenterOf(WindowRect(splash));
    ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(centre) == splash; }, kWindowTimeoutMs))
        << "the splash is the window under its own centre";
    ClickAtScreenPoint(centre);
    ASSERT_TRUE(run.Wait(10000)) << "a click must end the splash";
    EXPECT_EQ(run.ExitCode(), 0u);
}

TEST_F(DawneloProgramTest, ClosingTheWindowFromOutsideEndsTheRunWithZero) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 40, 40, 30, 30, 200));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    PostMessageW(splash, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.Wait(10000));
    EXPECT_EQ(run.ExitCode(), 0u);
}

TEST_F(DawneloProgramTest, UnreadableFirstFrameLeavesTheWindowWhereItWasCreated) {
    ASSERT_TRUE(WriteFileBytes(frames_ / L"1.png", "not a picture"));
    ASSERT_TRUE(WriteSolidPng(frames_ / L"2.png", 40, 40, 30, 30, 200));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 1500"));
    HWND splash = WaitForWindowOf(run.ProcessId(), L"DawneloWnd", kWindowTimeoutMs);
    ASSERT_NE(splash, nullptr);
    Sleep(500);  // a time of frames in which nothing may move it: no state to wait on
    const RECT rect = WindowRect(splash);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 300);
    EXPECT_NE(GetWindowLongW(splash, GWL_STYLE) & WS_CAPTION, 0) << "the style must not be replaced";
    ASSERT_TRUE(run.Wait(kWindowTimeoutMs));
    EXPECT_EQ(run.ExitCode(), 0u);
}

TEST_F(DawneloProgramTest, WindowIsCentredInTheWorkAreaAtTheFirstFramesSize) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 90, 50, 30, 160, 30));
    ASSERT_TRUE(WriteSolidPng(frames_ / L"2.png", 20, 200, 160, 30, 30));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    // The window keeps its size once the second, differently shaped frame has been painted.
    const POINT centre = CenterOf(WindowRect(splash));
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(centre) == RGB(160, 30, 30); }, kWindowTimeoutMs));

    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const RECT rect = WindowRect(splash);
    EXPECT_EQ(rect.left, area.left + (area.right - area.left - 90) / 2);
    EXPECT_EQ(rect.top, area.top + (area.bottom - area.top - 50) / 2);
    EXPECT_EQ(rect.right - rect.left, 90);
    EXPECT_EQ(rect.bottom - rect.top, 50);
}

// The splash takes the foreground, and as a topmost window it stays in front of a window that is
// brought to the front over it later. In front means in the window order that programs see; the
// X screen itself is not checked: under Xvfb the windows are not handed to a window manager, and
// there Wine does not lower a window mapped later beneath a topmost one.
TEST_F(DawneloProgramTest, SplashTakesTheForegroundAndStaysInFront) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 80, 60, 30, 30, 200));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 40 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == splash; }, kWindowTimeoutMs));

    const RECT rect = WindowRect(splash);
    const win32::WindowHandle coverOwner(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_NOTIFY,
                                                         rect.left - 20, rect.top - 20, rect.right - rect.left + 40,
                                                         rect.bottom - rect.top + 40, nullptr, nullptr, nullptr, nullptr));
    const HWND cover = coverOwner.get();
    ASSERT_NE(cover, nullptr);
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(cover);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == cover; }, kWindowTimeoutMs));
    EXPECT_EQ(WindowFromPoint(POINT{rect.left - 10, rect.top - 10}), cover);
    EXPECT_EQ(WindowFromPoint(CenterOf(rect)), splash);
}

// Frames of their own colours, sampled at the window's centre, show the order of the paints:
// the first paint shows the second frame, then on to the last, then the first again.
TEST_F(DawneloProgramTest, FramesAppearSecondToLastThenFirst) {
    const COLORREF colours[] = {RGB(220, 40, 40), RGB(40, 200, 40), RGB(40, 40, 220), RGB(230, 200, 30)};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(WriteSolidPng(frames_ / (std::to_wstring(i + 1) + L".png"), 60, 40, GetRValue(colours[i]),
                                  GetGValue(colours[i]), GetBValue(colours[i])));
    }
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 350 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    const POINT centre = CenterOf(WindowRect(splash));

    std::vector<COLORREF> seen;
    WaitUntil(
        [&] {
            const COLORREF pixel = ScreenPixel(centre);
            const bool known = std::find(std::begin(colours), std::end(colours), pixel) != std::end(colours);
            if (known && (seen.empty() || seen.back() != pixel)) seen.push_back(pixel);
            return seen.size() >= 5;
        },
        15000);
    const std::vector<COLORREF> expected{colours[1], colours[2], colours[3], colours[0], colours[1]};
    EXPECT_EQ(seen, expected);
}

// Every frame is drawn at the first frame's size: a small second frame fills the whole window.
TEST_F(DawneloProgramTest, LaterFramesAreScaledToTheFirstFramesSize) {
    ASSERT_TRUE(WriteSolidPng(frames_ / L"1.png", 80, 60, 220, 40, 40));
    ASSERT_TRUE(WriteSolidPng(frames_ / L"2.png", 8, 8, 40, 200, 40));
    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 300 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    const RECT rect = WindowRect(splash);
    const POINT nearCorner{rect.right - 3, rect.bottom - 3};

    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(nearCorner) == RGB(40, 200, 40); }, 10000));
    const RECT after = WindowRect(splash);
    EXPECT_EQ(after.right - after.left, 80);
    EXPECT_EQ(after.bottom - after.top, 60);
}

// Frames the splash must not open: a small PNG of large dimensions and a metafile named .png
// that claims a frame of metres, which GDI+ would decode at gigabytes, and a bitmap named .png.
// They are frames that cannot be read, so each run ends on time and stays small.
constexpr DWORD kHostileDisplayMs = 1500;
constexpr DWORD kEndWithinMs = kHostileDisplayMs + 8000;  // start-up and window teardown under Wine
constexpr SIZE_T kPeakBound = SIZE_T{600} << 20;
constexpr COLORREF kFirstColour = RGB(220, 40, 40);
constexpr COLORREF kHostileColour = RGB(90, 90, 90);

// Writes a frame file at the path it is given; true on success.
using FrameWriter = std::function<bool(const std::wstring&)>;

struct HostileFrameCase {
    const char* name;
    FrameWriter write;
};

// Frame tests that play a splash to its end and watch its time and memory.
class FramePlayTest : public DawneloProgramTest {
protected:
    // Starts Dawnelo on the folder and watches it to the end; `eachPoll` as for WatchRun.
    RunWatch PlayAndWatch(DWORD frameInterval, const std::function<void()>& eachPoll = {}) {
        const DWORD start = GetTickCount();
        ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" " + std::to_wstring(frameInterval) + L" " +
                                    std::to_wstring(kHostileDisplayMs)));
        EXPECT_TRUE(run.Started());
        RunWatch watch = WatchRun(run, start, kEndWithinMs, eachPoll);
        if (watch.ended) {
            EXPECT_EQ(run.ExitCode(), 0u);
        }
        return watch;
    }

    // Plays the frame `write` makes as the first of two, before a 64 x 48 frame.
    RunWatch PlayAsFirstFrame(const FrameWriter& write) {
        EXPECT_TRUE(write(frames_ / L"1.png"));
        EXPECT_TRUE(WriteSolidPng(frames_ / L"2.png", 64, 48, 30, 30, 200));
        return PlayAndWatch(40);
    }

    // Plays the frame `write` makes after a 64 x 48 frame of kFirstColour; `seen` gathers the
    // colours at the centre of the splash.
    RunWatch PlayAsLaterFrame(const FrameWriter& write, std::set<COLORREF>& seen) {
        EXPECT_TRUE(WriteSolidPng(frames_ / L"1.png", 64, 48, GetRValue(kFirstColour), GetGValue(kFirstColour),
                                  GetBValue(kFirstColour)));
        EXPECT_TRUE(write(frames_ / L"2.png"));
        const POINT centre = SplashCentre(64, 48);
        return PlayAndWatch(100, [&] { seen.insert(ScreenPixel(centre)); });
    }

    // The run ended on time, and its peak working set was read and stayed below `bound`.
    static void ExpectEndedSmall(const RunWatch& watch, SIZE_T bound) {
        EXPECT_TRUE(watch.ended) << "still running after " << watch.elapsedMs << " ms";
        EXPECT_LT(watch.peakBytes, bound) << "peak working set " << Mebibytes(watch.peakBytes);
        EXPECT_GT(watch.peakBytes, 0u) << "the peak could not be read";
    }

    // The screen point at the centre of a width x height splash centred in the work area.
    static POINT SplashCentre(int width, int height) {
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return POINT{area.left + (area.right - area.left - width) / 2 + width / 2,
                     area.top + (area.bottom - area.top - height) / 2 + height / 2};
    }
};

class HostileFrameTest : public FramePlayTest, public ::testing::WithParamInterface<HostileFrameCase> {};

const HostileFrameCase kLargePng{
    "PngOf16000Square",
    [](const std::wstring& path) { return WriteLargeGreyPng(path, 16000, 16000, GetRValue(kHostileColour)); }};
const HostileFrameCase kMetafile{
    "MetafileOfSixMetres", [](const std::wstring& path) { return splash_tests::WriteMetafile(path, 6000, 6000); }};
const HostileFrameCase kBitmap{"Bitmap", [](const std::wstring& path) {
                                   return splash_tests::WriteEncodedPicture(path, L"image/bmp", 64, 48, kHostileColour);
                               }};

std::string CaseName(const ::testing::TestParamInfo<HostileFrameCase>& info) { return info.param.name; }

using HostileFirstFrameTest = HostileFrameTest;

// As first frame: the size stays 0 by 0, the window is never centred, the run ends on time.
TEST_P(HostileFirstFrameTest, ShowsNothingAndEndsOnTime) {
    const RunWatch watch = PlayAsFirstFrame(GetParam().write);
    ExpectEndedSmall(watch, kPeakBound);
    EXPECT_FALSE(watch.centred);
}

INSTANTIATE_TEST_SUITE_P(Frames, HostileFirstFrameTest, ::testing::Values(kLargePng, kMetafile, kBitmap), CaseName);

using HostileLaterFrameTest = HostileFrameTest;

// As second frame of a 64 x 48 splash: the splash plays at its size, that frame's paints draw
// nothing, and the run ends on time.
TEST_P(HostileLaterFrameTest, DrawsNothingAndEndsOnTime) {
    std::set<COLORREF> seen;
    const RunWatch watch = PlayAsLaterFrame(GetParam().write, seen);
    ExpectEndedSmall(watch, kPeakBound);
    EXPECT_TRUE(watch.centred);
    EXPECT_EQ(seen.count(kFirstColour), 1u) << "the first frame was never shown";
    EXPECT_EQ(seen.count(kHostileColour), 0u) << "the refused frame was drawn";
}

// A metafile of header and end record draws nothing and costs little as a later frame (it is
// drawn at the first frame's size); the first-frame case above is the one it harms.
INSTANTIATE_TEST_SUITE_P(Frames, HostileLaterFrameTest, ::testing::Values(kLargePng, kBitmap), CaseName);

// Frames of an ordinary 64 x 48 picture that carry what a decoder may pay for without bound:
// compressed text that inflates to 256 MiB of zeros from a file of 1.7 MB, or tens of thousands
// of chunks. The picture is a frame like any other; what it carries must cost nothing.
constexpr SIZE_T kCostlyPeakBound = SIZE_T{100} << 20;
constexpr COLORREF kCostlyColour = RGB(200, 120, 30);
constexpr uint64_t kInflatedBytes = uint64_t{256} << 20;

struct CostlyFrameCase {
    const char* name;
    std::string chunks;  // inserted after the frame's IHDR
};

// Writes the frame of a case: a 64 x 48 picture of kCostlyColour with the case's chunks.
FrameWriter CostlyFrameWriter(const CostlyFrameCase& costly) {
    return [chunks = costly.chunks](const std::wstring& path) {
        return WriteFileBytes(path, splash_tests::WithChunksAfterHeader(splash_tests::SolidFrame(64, 48, kCostlyColour),
                                                                        chunks));
    };
}

std::vector<CostlyFrameCase> CostlyFrames() {
    return {{"ZtxtInflatingTo256MiB", splash_tests::InflatingTextChunk("zTXt", kInflatedBytes)},
            {"ItxtInflatingTo256MiB", splash_tests::InflatingTextChunk("iTXt", kInflatedBytes)},
            {"FortyThousandTextChunks", splash_tests::ManyChunks("tEXt", 40000)},
            {"FortyThousandPrivateChunks", splash_tests::ManyChunks("prVt", 40000)}};
}

class CostlyFrameTest : public FramePlayTest, public ::testing::WithParamInterface<CostlyFrameCase> {};

// As first frame: its size is read, the splash is centred at it and ends on time.
TEST_P(CostlyFrameTest, AsFirstFrameEndsOnTimeAndStaysSmall) {
    const RunWatch watch = PlayAsFirstFrame(CostlyFrameWriter(GetParam()));
    ExpectEndedSmall(watch, kCostlyPeakBound);
    EXPECT_TRUE(watch.centred);
}

// As second frame: its picture is shown and the run ends on time.
TEST_P(CostlyFrameTest, AsLaterFrameIsShownAndEndsOnTime) {
    std::set<COLORREF> seen;
    const RunWatch watch = PlayAsLaterFrame(CostlyFrameWriter(GetParam()), seen);
    ExpectEndedSmall(watch, kCostlyPeakBound);
    EXPECT_EQ(seen.count(kCostlyColour), 1u) << "the frame's picture was never shown";
}

INSTANTIATE_TEST_SUITE_P(Frames, CostlyFrameTest, ::testing::ValuesIn(CostlyFrames()),
                         testing_support::NamedBy(&CostlyFrameCase::name));

// Every PNG of the picture corpus, as common tools write it, is shown: as first frame the splash
// is centred at its size, and its picture is drawn as a later frame (3.png, after a blue 2.png)
// and as the first again.
struct CorpusPicture {
    UINT width = 0;
    UINT height = 0;
    COLORREF centre = CLR_INVALID;  // premultiplied, as a layered window shows it over black
};

// The size and centre colour of a picture as GDI+ decodes the file itself.
CorpusPicture DecodeCorpusPicture(const std::wstring& path) {
    CorpusPicture picture;
    const win32::GdiPlusSession gdiPlus;
    Gdiplus::GpImage* raw = nullptr;
    if (!gdiPlus.Started() || Gdiplus::DllExports::GdipLoadImageFromFile(path.c_str(), &raw) != Gdiplus::Ok) {
        return picture;
    }
    const splash::ImagePtr image(raw);
    Gdiplus::DllExports::GdipGetImageWidth(raw, &picture.width);
    Gdiplus::DllExports::GdipGetImageHeight(raw, &picture.height);
    Gdiplus::ARGB argb = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(raw), static_cast<INT>(picture.width / 2),
                                            static_cast<INT>(picture.height / 2), &argb);
    const auto channel = [argb](int shift) { return static_cast<BYTE>(((argb >> shift) & 0xFF) * (argb >> 24) / 255); };
    picture.centre = RGB(channel(16), channel(8), channel(0));
    return picture;
}

bool NearColour(COLORREF a, COLORREF b) {
    const auto within = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
    return within(GetRValue(a), GetRValue(b)) && within(GetGValue(a), GetGValue(b)) && within(GetBValue(a), GetBValue(b));
}

class CorpusPlayTest : public DawneloProgramTest, public ::testing::WithParamInterface<std::wstring> {};

TEST_P(CorpusPlayTest, IsShownAsFirstAndAsLaterFrame) {
    const std::wstring picture = splash_tests::CorpusPath(GetParam());
    const CorpusPicture expected = DecodeCorpusPicture(picture);
    ASSERT_GT(expected.width, 0u) << "GDI+ cannot decode the file itself";
    const COLORREF blue = RGB(30, 30, 200);
    ASSERT_TRUE(CopyFileW(picture.c_str(), (frames_ / L"1.png").c_str(), FALSE));
    ASSERT_TRUE(WriteSolidPng(frames_ / L"2.png", 8, 8, GetRValue(blue), GetGValue(blue), GetBValue(blue)));
    ASSERT_TRUE(CopyFileW(picture.c_str(), (frames_ / L"3.png").c_str(), FALSE));

    ChildRun run(DawneloCommand(QuoteArgument(frames_.Path()) + L" 150 60000"));
    HWND splash = WaitForCentredSplash(run);
    ASSERT_NE(splash, nullptr) << NoSplash(run);
    const RECT rect = WindowRect(splash);
    EXPECT_EQ(static_cast<UINT>(rect.right - rect.left), expected.width);
    EXPECT_EQ(static_cast<UINT>(rect.bottom - rect.top), expected.height);

    // The blue frame between two paints of the picture shows that the picture was painted again.
    const POINT centre = CenterOf(rect);
    int step = 0;  // 0: waiting for the picture, 1: for the blue frame, 2: for the picture again
    WaitUntil(
        [&] {
            const COLORREF pixel = ScreenPixel(centre);
            if (step % 2 == 0 && NearColour(pixel, expected.centre)) ++step;
            if (step == 1 && pixel == blue) ++step;
            return step == 3;
        },
        kWindowTimeoutMs);
    EXPECT_EQ(step, 3) << "the picture, then the blue frame, then the picture again: saw " << step << " of 3";
}

INSTANTIATE_TEST_SUITE_P(Pictures, CorpusPlayTest, ::testing::ValuesIn(splash_tests::CorpusPngNames()),
                         [](const ::testing::TestParamInfo<std::wstring>& info) {
                             return splash_tests::CaseNameOf(info.param);
                         });

}  // namespace
