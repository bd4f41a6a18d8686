#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <windows.h>

#include "Exporter.h"
#include "MediaFixtures.h"
#include "PixelMatchers.h"
#include "Y4mReader.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;
using testing_support::WriteSolidPng;

namespace {

// A blue background picture and a green-screen clip of 8 x 8 pixels, 4 frames at 25 per
// second, green except a red 4 x 4 square in the middle.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        background_ = Utf8(folder_ / L"background.png");
        clip_ = Utf8(folder_ / L"clip.y4m");
        out_ = Utf8(folder_ / L"out.y4m");
        ASSERT_TRUE(WriteSolidPng(folder_ / L"background.png", 16, 9, 0, 0, 255));
        ASSERT_TRUE(WriteFileBytes(folder_ / L"clip.y4m", Y4m444(8, 8, "25:1", 4, [](int, int x, int y) {
            return x >= 2 && x < 6 && y >= 2 && y < 6 ? kRedSample : kGreenSample;
        })));
    }

    // 32 x 16 picture area with borders 4, 2, 6, 0; background over it all, the clip keyed
    // over its right half.
    Composition GreenScreen(int64_t durationMs) const {
        Composition c;
        c.frameWidth = 32;
        c.frameHeight = 16;
        c.borders = FrameBorders{4, 2, 6, 0};
        c.outPath = out_;
        MediaLayer picture;
        picture.path = background_;
        c.scenes.push_back(SceneLayer{0, durationMs, false, {picture}});
        MediaLayer keyed;
        keyed.path = clip_;
        keyed.rect = ShowRect{0.5f, 0, 1, 1};
        keyed.key = ColourKey{true, 0, 255, 0, 0.1, 0.1};
        keyed.cutEnd = durationMs;
        // Added first, drawn last: picture-in-picture scenes lie above the plain ones.
        c.scenes.insert(c.scenes.begin(), SceneLayer{0, durationMs, true, {keyed}});
        return c;
    }

    TempFolder folder_;
    std::string background_;
    std::string clip_;
    std::string out_;
};

TEST_F(ExportFixture, KeyedClipOverScaledBackgroundWithBorders) {
    ExportProgress progress;
    ASSERT_TRUE(ExportComposition(GreenScreen(160), progress));
    EXPECT_EQ(progress.Poll(), 100);

    auto video = Y4mReader::Open(out_);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Info().width, 42);
    EXPECT_EQ(video->Info().height, 18);
    EXPECT_EQ(video->FrameCount(), 4);
    EXPECT_DOUBLE_EQ(video->Info().frameRate, 25.0);
    BgraImage frame;
    ASSERT_TRUE(video->ReadFrame(3, frame));
    // Borders are black.
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 10}, {36, 17}, {41, 5}, {20, 0}, {20, 1}}) {
        EXPECT_TRUE(PixelNear(frame, x, y, 0, 0, 0, 3)) << x << ", " << y;
    }
    // Left half of the picture area: only the background.
    EXPECT_TRUE(PixelNear(frame, 4, 2, 0, 0, 255, 3));
    EXPECT_TRUE(PixelNear(frame, 19, 17, 0, 0, 255, 3));
    // Right half: the clip stretched 2 x 2; its green is keyed out, so the background shows.
    EXPECT_TRUE(PixelNear(frame, 20, 2, 0, 0, 255, 3));
    EXPECT_TRUE(PixelNear(frame, 35, 17, 0, 0, 255, 3));
    // The red square (clip pixels 2..5) covers area x 20..27 of 32 wide, y 4..11.
    EXPECT_TRUE(PixelNear(frame, 4 + 20, 2 + 4, 255, 0, 0, 3));
    EXPECT_TRUE(PixelNear(frame, 4 + 27, 2 + 11, 255, 0, 0, 3));
    EXPECT_TRUE(PixelNear(frame, 4 + 19, 2 + 4, 0, 0, 255, 3));
    EXPECT_TRUE(PixelNear(frame, 4 + 28, 2 + 4, 0, 0, 255, 3));
}

// Without a key the clip covers the background.
TEST_F(ExportFixture, UnkeyedClipCoversTheBackground) {
    Composition c = GreenScreen(40);
    c.scenes[0].media[0].key.enabled = false;
    ExportProgress progress;
    ASSERT_TRUE(ExportComposition(c, progress));
    auto video = Y4mReader::Open(out_);
    ASSERT_TRUE(video);
    BgraImage frame;
    ASSERT_TRUE(video->ReadFrame(0, frame));
    EXPECT_TRUE(PixelNear(frame, 4 + 16, 2, 0, 255, 0, 3));
}

// Scenes show only in their span; time line and cut move the clip in time.
TEST_F(ExportFixture, ScenesAndMediaFollowTheirTimes) {
    Composition c = GreenScreen(160);
    c.scenes[0].start = 40;  // the clip's scene: 40 .. 160 ms
    MediaLayer& clip = c.scenes[0].media[0];
    clip.key.enabled = false;
    clip.rect = ShowRect{};
    clip.timeLineStart = 40;  // within the scene: 80 .. 120 ms
    clip.timeLineEnd = 80;
    ExportProgress progress;
    ASSERT_TRUE(ExportComposition(c, progress));
    auto video = Y4mReader::Open(out_);
    ASSERT_TRUE(video);
    const bool clipShows[] = {false, false, true, false};
    for (int i = 0; i < 4; ++i) {
        BgraImage frame;
        ASSERT_TRUE(video->ReadFrame(i, frame));
        EXPECT_TRUE(PixelNear(frame, 4, 2, 0, clipShows[i] ? 255 : 0, clipShows[i] ? 0 : 255, 3)) << i;
    }
}

TEST_F(ExportFixture, FrameCountFollowsDurationAndRate) {
    const struct { int64_t durationMs; double fps; int frames; } cases[] = {
        {1000, 10, 10}, {1001, 30000.0 / 1001, 30}, {10000, 0.1, 1}, {25000, 0.2, 5}, {60, 1000, 60}};
    for (const auto& c : cases) {
        Composition composition = GreenScreen(c.durationMs);
        composition.framesPerSecond = c.fps;
        ExportProgress progress;
        ASSERT_TRUE(ExportComposition(composition, progress));
        auto video = Y4mReader::Open(out_);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->FrameCount(), c.frames) << c.durationMs << " ms at " << c.fps;
    }
}

// Another thread polls while the export runs: the values only rise, stay below 100 until the
// file is complete, and end at exactly 100.
TEST_F(ExportFixture, ProgressSeenFromAnotherThread) {
    Composition composition = GreenScreen(4000);
    composition.frameWidth = 640;
    composition.frameHeight = 360;
    ExportProgress progress;
    std::vector<double> seen;
    std::atomic<bool> done{false};
    std::thread poller([&] {
        while (!done) {
            seen.push_back(progress.Poll());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const bool written = ExportComposition(composition, progress);
    done = true;
    poller.join();
    ASSERT_TRUE(written);
    ASSERT_FALSE(seen.empty());
    bool sawBetween = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 0);
        EXPECT_LE(seen[i], 100);
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
        sawBetween = sawBetween || (seen[i] > 0 && seen[i] < 100);
    }
    EXPECT_TRUE(sawBetween);
    EXPECT_EQ(progress.Poll(), 100);
}

TEST_F(ExportFixture, FailureReportsMinusOne) {
    Composition composition = GreenScreen(40);
    composition.outPath = Utf8(folder_ / L"missing\\out.y4m");
    ExportProgress progress;
    EXPECT_FALSE(ExportComposition(composition, progress));
    EXPECT_EQ(progress.Poll(), -1);
    composition.outPath.clear();
    EXPECT_FALSE(ExportComposition(composition, progress));
    EXPECT_EQ(progress.Poll(), -1);
}

// A composition of no length shows nothing: no frame of it is a video.
TEST_F(ExportFixture, ZeroLengthFailsAndWritesNothing) {
    ExportProgress progress;
    EXPECT_FALSE(ExportComposition(GreenScreen(0), progress));
    EXPECT_EQ(progress.Poll(), -1);
    EXPECT_FALSE(testing_support::FileExists(folder_ / L"out.y4m"));
}

// A composition said to last longer than a day is refused at once, whatever its frame rate,
// rather than written for its whole length.
TEST_F(ExportFixture, LongerThanADayFailsBeforeWriting) {
    constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
    for (const int64_t durationMs : {kDayMs + 1, int64_t{2147483647} * 1000}) {
        const auto started = std::chrono::steady_clock::now();
        ExportProgress progress;
        EXPECT_FALSE(ExportComposition(GreenScreen(durationMs), progress)) << durationMs;
        EXPECT_EQ(progress.Poll(), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(testing_support::FileNames(folder_.Path()), (std::vector<std::wstring>{L"background.png", L"clip.y4m"}));
    }
}

// A rate the engine cannot keep fails the export; it is never replaced by one of its own.
TEST_F(ExportFixture, RateOutsideTheRangeFailsAndWritesNothing) {
    for (const double fps : {0.0, 0.09, 1000.5, 1e9, -25.0, std::nan("")}) {
        Composition composition = GreenScreen(500);
        composition.framesPerSecond = fps;
        ExportProgress progress;
        EXPECT_FALSE(ExportComposition(composition, progress)) << fps;
        EXPECT_EQ(progress.Poll(), -1);
        EXPECT_FALSE(testing_support::FileExists(folder_ / L"out.y4m")) << fps;
    }
}

// However the output names one of the inputs, the export refuses it and the input stays whole.
TEST_F(ExportFixture, OutputThatIsAnInputIsRefused) {
    ASSERT_TRUE(WriteFileBytes(folder_ / L"Long Music Name.wav", Wav(1, 8000, 16, 1600)));
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW((folder_ / L"Long Music Name.wav").c_str(), shortName, MAX_PATH), 0u);
    std::wstring slashes = folder_ / L"clip.y4m";
    std::replace(slashes.begin(), slashes.end(), L'\\', L'/');
    std::wstring upper = folder_ / L"BACKGROUND.PNG";
    const struct {
        const char* name;
        std::wstring out;
        std::wstring input;
    } cases[] = {
        {"same spelling", folder_ / L"clip.y4m", L"clip.y4m"},
        {"other case", upper, L"background.png"},
        {"forward slashes", slashes, L"clip.y4m"},
        {"dot folder", folder_ / L".\\clip.y4m", L"clip.y4m"},
        {"short name of the music", shortName, L"Long Music Name.wav"},
    };
    for (const auto& c : cases) {
        const std::string before = testing_support::ReadFileBytes(folder_ / c.input);
        Composition composition = GreenScreen(80);
        composition.audioPaths.push_back(Utf8(folder_ / L"Long Music Name.wav"));
        composition.outPath = Utf8(c.out);
        ExportProgress progress;
        EXPECT_FALSE(ExportComposition(composition, progress)) << c.name;
        EXPECT_EQ(progress.Poll(), -1) << c.name;
        EXPECT_EQ(testing_support::ReadFileBytes(folder_ / c.input), before) << c.name;
    }
    EXPECT_EQ(testing_support::FileNames(folder_.Path()), (std::vector<std::wstring>{L"Long Music Name.wav", L"background.png", L"clip.y4m"}));
}

// A picture that cannot be decoded shows only from the third frame on: the export stops there,
// the earlier output stays as it was and nothing half written is left beside it.
TEST_F(ExportFixture, ExportCutShortKeepsThePreviousOutput) {
    std::string png = testing_support::ReadFileBytes(folder_ / L"background.png");
    const size_t data = png.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (size_t i = data + 4; i < data + 12 && i < png.size(); ++i) png[i] = '\xFF';
    ASSERT_TRUE(WriteFileBytes(folder_ / L"damaged.png", png));
    ASSERT_TRUE(WriteFileBytes(folder_ / L"out.y4m", "the previous output"));
    Composition composition = GreenScreen(160);
    composition.scenes[1].start = 80;
    composition.scenes[1].media[0].path = Utf8(folder_ / L"damaged.png");
    ExportProgress progress;
    EXPECT_FALSE(ExportComposition(composition, progress));
    EXPECT_EQ(progress.Poll(), -1);
    EXPECT_EQ(testing_support::ReadFileBytes(folder_ / L"out.y4m"), "the previous output");
    EXPECT_EQ(testing_support::FileNames(folder_.Path()),
              (std::vector<std::wstring>{L"background.png", L"clip.y4m", L"damaged.png", L"out.y4m"}));
}

// A clip whose fifth frame header is damaged, or whose last frame is cut off, is no medium
// the export can show: it fails rather than leave the clip out or end it early.
TEST_F(ExportFixture, DamagedClipFailsTheExport) {
    const std::string whole = Y4m444(8, 8, "25:1", 10, [](int, int, int) { return kGreenSample; });
    std::string damaged = whole;
    size_t fifth = 0;
    for (int i = 0; i < 5; ++i) fifth = damaged.find("FRAME\n", fifth + 1);
    damaged.replace(fifth, 5, "FRAXE");
    for (const std::string& bytes : {damaged, whole.substr(0, whole.size() - 7)}) {
        ASSERT_TRUE(WriteFileBytes(folder_ / L"clip.y4m", bytes));
        ExportProgress progress;
        EXPECT_FALSE(ExportComposition(GreenScreen(400), progress));
        EXPECT_EQ(progress.Poll(), -1);
        EXPECT_FALSE(testing_support::FileExists(folder_ / L"out.y4m"));
    }
}

// The output's header carries the keyed video's pixel shape where it keeps its proportions,
// and its field order where its rows land one to one on the output's rows.
TEST_F(ExportFixture, OutputCarriesTheKeyedVideosPixelShape) {
    std::string clip = Y4m444(8, 8, "25:1", 2, [](int, int, int) { return kRedSample; });
    clip.replace(clip.find(" Ip A1:1"), 8, " It A16:15");
    ASSERT_TRUE(WriteFileBytes(folder_ / L"clip.y4m", clip));
    const struct {
        const char* name;
        int width, height, top;
        ShowRect rect;
        const char* header;
    } cases[] = {
        {"own size", 8, 8, 0, ShowRect{}, "YUV4MPEG2 W8 H8 F25:1 It A16:15 C444"},
        {"odd top border", 8, 8, 1, ShowRect{}, "YUV4MPEG2 W8 H9 F25:1 Ib A16:15 C444"},
        {"twice its size", 32, 32, 0, ShowRect{0, 0, 0.5f, 0.5f}, "YUV4MPEG2 W32 H32 F25:1 Ip A16:15 C444"},
        {"stretched", 16, 8, 0, ShowRect{}, "YUV4MPEG2 W16 H8 F25:1 It A1:1 C444"},
    };
    for (const auto& c : cases) {
        Composition composition = GreenScreen(80);
        composition.frameWidth = c.width;
        composition.frameHeight = c.height;
        composition.borders = FrameBorders{0, c.top, 0, 0};
        composition.scenes[0].media[0].rect = c.rect;
        ExportProgress progress;
        ASSERT_TRUE(ExportComposition(composition, progress)) << c.name;
        const std::string out = testing_support::ReadFileBytes(folder_ / L"out.y4m");
        EXPECT_EQ(out.substr(0, out.find('\n')), c.header) << c.name;
    }
}

TEST(ExportProgress, ScriptReplacesReportedValues) {
    ExportProgress progress({0, 35.5, 100});
    progress.Report(50);
    EXPECT_EQ(progress.Poll(), 0);
    EXPECT_EQ(progress.Poll(), 35.5);
    EXPECT_EQ(progress.Poll(), 100);
    EXPECT_EQ(progress.Poll(), 100);
    progress.WaitForScript(std::chrono::milliseconds(0));  // already polled through: no wait
}

}  // namespace
