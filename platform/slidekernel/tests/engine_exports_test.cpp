/*
 * Tests the engine's exported C functions, reached through EngineLibrary, from job building
 * through export and read-back. SetUp writes three inputs into a TempFolder: a blue 16 x 9 PNG, a
 * 12 x 8 Y4M clip that is green with a red left column, and a stereo WAV. Each test drives the
 * exports by handle and checks the output through the same library's info and snapshot calls. Some
 * tests set SLIDEKERNEL_JOURNAL, SLIDEKERNEL_PROGRESS or SLIDEKERNEL_EXPORT_RESULT through
 * ScopedVariable, and the engine's behaviour follows those settings. The progress tests poll
 * rdVEEditProgressEx from a second thread while rdVEEditMedia runs on the test thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include <windows.h>

#include <psapi.h>

#include "EngineLibrary.h"
#include "MediaFixtures.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"

using namespace slidekernel_test;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;
using testing_support::WriteSolidPng;

namespace {

// Formats a handle as the decimal value of its address, the form the journal writes handles in; a
// null handle gives "0", as the last expected journal line shows.
std::string Number(const void* handle) { return std::to_string(reinterpret_cast<uintptr_t>(handle)); }

// Splits on '\n' with getline, so a trailing newline adds no empty last element: "a\nb\n" gives
// {"a", "b"}, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class EngineExports : public ::testing::Test {
protected:
    // ASSERT in SetUp ends the test at once if the library did not load. Two file names are
    // non-ASCII, so each export that takes a path also has to handle UTF-8 converted by Utf8.
    void SetUp() override {
        ASSERT_TRUE(engine_.Loaded());
        picture_ = Utf8(folder_ / L"\u80CC\u666F.png");
        clip_ = Utf8(folder_ / L"clip.y4m");
        music_ = Utf8(folder_ / L"music.wav");
        out_ = Utf8(folder_ / L"\u8F93\u51FA.y4m");
        // The pixel reads check this blue through BGRA index 0.
        ASSERT_TRUE(WriteSolidPng(folder_ / L"\u80CC\u666F.png", 16, 9, 0, 0, 255));
        // 12 x 8, 5 frames at 25 per second: green with a red left column.
        ASSERT_TRUE(WriteFileBytes(folder_ / L"clip.y4m", Y4m444(12, 8, "25:1", 5, [](int, int x, int) {
            // The lambda picks a sample per pixel from its x coordinate; only column 0 is red.
            return x == 0 ? kRedSample : kGreenSample;
        })));
        ASSERT_TRUE(WriteFileBytes(folder_ / L"music.wav", Wav(2, 44100, 16, 88200)));
    }

    // The green-screen job on the clip: background, keyed clip, output path; returns h.
    RDVE_HVIRTUAL BuildJob(int64_t duration) {
        // The helper uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in
        // functions that return void.
        EngineLibrary& e = engine_;
        RDVE_HVIRTUAL h = e.rdVEVirtualVideoCreate();
        // The 24 x 16 frame is twice the clip's 12 x 8, so each clip pixel covers 2 x 2 output
        // pixels.
        EXPECT_EQ(e.rdVESetFrameSize(h, 24, 16), 1);
        RDVE_HSCENE scene = e.rdVECreateScene(0, duration);
        RDVE_HMEDIA background = e.rdVESceneAddMedia(scene, picture_.c_str());
        EXPECT_NE(background, nullptr);
        EXPECT_EQ(e.rdVEAddScene(h, scene), 1);
        // The clip goes in a picture-in-picture scene so that it is drawn over the background
        // scene.
        RDVE_HSCENE pip = e.rdVECreatePIPScene(0, duration);
        RDVE_HMEDIA clip = e.rdVESceneAddMedia(pip, clip_.c_str());
        EXPECT_NE(clip, nullptr);
        EXPECT_EQ(e.rdVESetMediaCutTime(clip, 0, duration), 1);
        // The key is enabled on pure green (0, 255, 0) with two tolerances of 0.1; the clip's
        // green is removed and its red is kept.
        EXPECT_EQ(e.rdVESetMediaChromaKey2(clip, 1, 0, 255, 0, 0.1, 0.1), 1);
        EXPECT_EQ(e.rdVEAddScene(h, pip), 1);
        EXPECT_EQ(e.rdVESetOutPath(h, out_.c_str()), 1);
        return h;
    }

    // The output's pixel (x, y) of the frame at `time`, as blue, green, red, alpha.
    std::vector<uint8_t> OutputPixel(int64_t time, int x, int y, int width, int height) {
        // The helper opens the output path, so it only works after rdVEEditMedia has written that
        // file.
        RDVE_HSNAPSHOT snapshot = engine_.rdVEMediaSnapshotOpen(out_.c_str());
        EXPECT_NE(snapshot, nullptr);
        std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * 4);
        // The buffer is filled in BGRA order, row by row.
        EXPECT_EQ(engine_.rdVEMediaSnapshotBGRA(snapshot, 1, time, width, height, buffer.data()), 1);
        engine_.rdVEMediaSnapshotClose(snapshot);
        // Row-major offset, four bytes per pixel: (12, 8) in a 24-wide frame starts at (8 * 24 +
        // 12) * 4 = 816.
        const auto at = buffer.begin() + (static_cast<ptrdiff_t>(y) * width + x) * 4;
        return {at, at + 4};
    }

    // SetUp fills the path strings as UTF-8 for the char-based exports.
    EngineLibrary engine_;
    TempFolder folder_;
    std::string picture_, clip_, music_, out_;
};

TEST_F(EngineExports, EveryFunctionIsExportedByItsPlainName) {
// EngineFunctions.inc expands this macro once per function; a null member means that name was not
// found, and #name puts it in the failure message.
#define SLIDEKERNEL_FUNCTION(name) EXPECT_NE(engine_.name, nullptr) << #name;
#include "EngineFunctions.inc"
#undef SLIDEKERNEL_FUNCTION
}

TEST_F(EngineExports, MediaInformationRecords) {
    // -7 is a sentinel that shows whether the call wrote the duration.
    int64_t duration = -7;
    TAUDIO_TRACK_INFO audio{};
    TVIDEO_TRACK_INFO video{};
    ASSERT_EQ(engine_.rdVEGetMediaInfoLite(clip_.c_str(), &duration, &audio, &video), 1);
    // Five frames at 25 per second last 5 * 40 = 200 ms.
    EXPECT_EQ(duration, 200);  // milliseconds
    EXPECT_STREQ(video.Vcodec, "rawvideo");
    EXPECT_EQ(video.Width, 12);
    EXPECT_EQ(video.Height, 8);
    // The Y4M is 4:4:4, so each frame is 12 * 8 * 3 bytes; at 8 bits per byte and 25 frames per
    // second that is 57600 bits per second.
    EXPECT_EQ(video.Bitrate, 12 * 8 * 3 * 8 * 25);
    EXPECT_DOUBLE_EQ(video.Framerate, 25);
    // The aspect is width over height: 12 / 8 = 1.5.
    EXPECT_DOUBLE_EQ(video.Aspect, 1.5);
    // The clip has no sound, so the audio codec name is left empty.
    EXPECT_STREQ(audio.Acodec, "");

    duration = -7;
    audio = {};
    video = {};
    ASSERT_EQ(engine_.rdVEGetMediaInfoLite(music_.c_str(), &duration, &audio, &video), 1);
    EXPECT_EQ(duration, 500);
    EXPECT_STREQ(audio.Acodec, "pcm_s16le");
    EXPECT_EQ(audio.Channels, 2);
    EXPECT_EQ(audio.Samples, 44100);
    // PCM bitrate is rate * bits * channels: 44100 * 16 * 2 = 1411200.
    EXPECT_EQ(audio.Bitrate, 1411200);
    EXPECT_EQ(video.Width, 0);

    duration = -7;
    EXPECT_EQ(engine_.rdVEGetMediaInfoLite(Utf8(folder_ / L"missing.y4m").c_str(), &duration, &audio, &video), 0);
    // A failed lookup leaves the caller's outputs as they were.
    EXPECT_EQ(duration, -7);  // untouched
    EXPECT_EQ(engine_.rdVEGetMediaInfoLite(nullptr, &duration, &audio, &video), 0);
}

// The whole job through the exports: the keyed green shows the background, the red column
// stays, and the progress ends at exactly 100.
TEST_F(EngineExports, GreenScreenExport) {
    RDVE_HVIRTUAL h = BuildJob(200);
    // Progress is 0 before the export starts and exactly 100 after it succeeds.
    EXPECT_EQ(engine_.rdVEEditProgressEx(h), 0);
    ASSERT_EQ(engine_.rdVEEditMedia(h), 1);
    EXPECT_EQ(engine_.rdVEEditProgressEx(h), 100);

    int64_t duration = 0;
    TAUDIO_TRACK_INFO audio{};
    TVIDEO_TRACK_INFO video{};
    ASSERT_EQ(engine_.rdVEGetMediaInfoLite(out_.c_str(), &duration, &audio, &video), 1);
    EXPECT_EQ(video.Width, 24);
    EXPECT_EQ(video.Height, 16);
    EXPECT_EQ(duration, 200);
    // Output (12, 8) comes from clip column 6, which is green and keyed out, so the blue
    // background shows there.
    const std::vector<uint8_t> keyed = OutputPixel(100, 12, 8, 24, 16);
    EXPECT_LE(keyed[1], 3);
    EXPECT_GE(keyed[0], 252);  // blue background
    // Output column 0 comes from the clip's red column; in BGRA, index 2 is red and index 0 is
    // blue.
    const std::vector<uint8_t> red = OutputPixel(100, 0, 8, 24, 16);
    EXPECT_GE(red[2], 252);
    EXPECT_LE(red[0], 3);
}

// A second thread polls through the same handle while the export runs, as the caller's
// progress thread does: the values rise to exactly 100 and every journal line stays whole.
TEST_F(EngineExports, ProgressPolledDuringExport) {
    const std::wstring journal = folder_ / L"journal.txt";
    const ScopedVariable variable(L"SLIDEKERNEL_JOURNAL", journal);
    // A long duration and, at the next line, a 640 x 360 frame make the export last long enough
    // for several polls.
    RDVE_HVIRTUAL h = BuildJob(4000);
    ASSERT_EQ(engine_.rdVESetFrameSize(h, 640, 360), 1);
    std::vector<double> seen;
    std::atomic<bool> exporting{true};
    std::thread poller([&] {
        while (exporting) {
            // Only the poller writes seen; the test thread reads it after join, so no lock is
            // needed.
            seen.push_back(engine_.rdVEEditProgressEx(h));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const int32_t result = engine_.rdVEEditMedia(h);
    exporting = false;
    poller.join();
    ASSERT_EQ(result, 1);
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // A first value below 100 shows that polling started before the export ended.
    EXPECT_LT(seen.front(), 100);
    EXPECT_EQ(engine_.rdVEEditProgressEx(h), 100);

    size_t polls = 0;
    for (const std::string& line : Lines(ReadFileBytes(journal))) {
        // Each line starting with "rdVE" and containing ") -> " shows that calls made at the same
        // time from two threads were never interleaved within a line.
        EXPECT_EQ(line.rfind("rdVE", 0), 0u) << line;
        EXPECT_NE(line.find(") -> "), std::string::npos) << line;
        if (line.rfind("rdVEEditProgressEx(", 0) == 0) ++polls;
    }
    EXPECT_EQ(polls, seen.size() + 1);
}

TEST_F(EngineExports, ScriptedProgressAndForcedResult) {
    // The engine reports these values in order, one per poll, in place of its real progress.
    const ScopedVariable progress(L"SLIDEKERNEL_PROGRESS", L"0,0,35.5,35.5,100");
    const ScopedVariable result(L"SLIDEKERNEL_EXPORT_RESULT", L"-3");
    RDVE_HVIRTUAL h = BuildJob(80);
    std::vector<double> seen;
    std::thread poller([&] {
        // The poller starts late, after 300 ms, and then polls five times 20 ms apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 5; ++i) {
            seen.push_back(engine_.rdVEEditProgressEx(h));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // The export returns only once the poller has read the whole sequence.
    EXPECT_EQ(engine_.rdVEEditMedia(h), -3);
    // Read before join, because the fifth value may be pushed only after rdVEEditMedia has
    // returned; that is why only four are required.
    const size_t seenAtReturn = seen.size();
    poller.join();
    EXPECT_GE(seenAtReturn, 4u);
    EXPECT_EQ(seen, (std::vector<double>{0, 0, 35.5, 35.5, 100}));
    // Once the script is used up, polls keep returning its last value, 100.
    EXPECT_EQ(engine_.rdVEEditProgressEx(h), 100);
    EXPECT_FALSE(ReadFileBytes(folder_ / L"\u8F93\u51FA.y4m").empty());  // the work was done all the same
}

TEST_F(EngineExports, FailedExportReportsMinusOne) {
    RDVE_HVIRTUAL h = BuildJob(40);
    // A path in a folder that does not exist is accepted when set; the failure only shows at
    // export, as -1 from both calls.
    ASSERT_EQ(engine_.rdVESetOutPath(h, Utf8(folder_ / L"missing\\out.y4m").c_str()), 1);
    EXPECT_EQ(engine_.rdVEEditMedia(h), -1);
    EXPECT_EQ(engine_.rdVEEditProgressEx(h), -1);
}

// A composition of no length is no video: the export fails and writes nothing.
TEST_F(EngineExports, ZeroLengthExportFails) {
    RDVE_HVIRTUAL h = BuildJob(0);
    EXPECT_EQ(engine_.rdVEEditMedia(h), -1);
    EXPECT_EQ(engine_.rdVEEditProgressEx(h), -1);
    EXPECT_TRUE(ReadFileBytes(folder_ / L"\u8F93\u51FA.y4m").empty());
}

// Returns the peak working set in bytes, or 0 when the query fails; callers assert it is nonzero.
size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

// An 8000 x 8000 background in a small frame: read once, for its header, when added, and
// decoded once at export into the size it is drawn at; its pixels at full size, four bytes
// each, would alone take 256 MB.
TEST_F(EngineExports, LargeBackgroundIsDecodedOnceAtItsDrawnSize) {
    const std::wstring large = folder_ / L"large.png";
    ASSERT_TRUE(testing_support::WriteLargeGreyPng(large, 8000, 8000, 200));
    const size_t before = PeakWorkingSet();
    ASSERT_GT(before, 0u);
    EngineLibrary& e = engine_;
    RDVE_HVIRTUAL h = e.rdVEVirtualVideoCreate();
    ASSERT_EQ(e.rdVESetFrameSize(h, 64, 36), 1);
    RDVE_HSCENE scene = e.rdVECreateScene(0, 80);
    ASSERT_NE(e.rdVESceneAddMedia(scene, Utf8(large).c_str()), nullptr);
    ASSERT_EQ(e.rdVEAddScene(h, scene), 1);
    ASSERT_EQ(e.rdVESetOutPath(h, out_.c_str()), 1);
    ASSERT_EQ(e.rdVEEditMedia(h), 1);
    // The peak never falls, so this is how far the export raised it above everything before it.
    const size_t growth = PeakWorkingSet() - before;
    // size_t{400} << 20 is 400 MiB.
    EXPECT_LT(growth, size_t{400} << 20);
    // Pixel (30, 20) at 40 ms, halfway through the 80 ms scene, is expected to be the grey level
    // 200 in both blue and red.
    const std::vector<uint8_t> grey = OutputPixel(40, 30, 20, 64, 36);
    EXPECT_NEAR(grey[0], 200, 2);
    EXPECT_NEAR(grey[2], 200, 2);
}

// A picture of more pixels than the engine will decode is refused when added, not tried.
TEST_F(EngineExports, TooLargePictureIsRefused) {
    const std::wstring large = folder_ / L"too large.png";
    // 9000 * 8000 = 72,000,000 pixels, against the 64,000,000 the previous test accepts, so the
    // engine's limit lies between the two.
    ASSERT_TRUE(testing_support::WriteLargeGreyPng(large, 9000, 8000, 200));
    RDVE_HSCENE scene = engine_.rdVECreateScene(0, 80);
    EXPECT_EQ(engine_.rdVESceneAddMedia(scene, Utf8(large).c_str()), nullptr);
    int64_t duration = -7;
    TAUDIO_TRACK_INFO audio{};
    TVIDEO_TRACK_INFO video{};
    EXPECT_EQ(engine_.rdVEGetMediaInfoLite(Utf8(large).c_str(), &duration, &audio, &video), 0);
}

TEST_F(EngineExports, JournalLines) {
    const std::wstring journal = folder_ / L"journal.txt";
    // The earlier line must survive, so the journal is appended to, not rewritten.
    ASSERT_TRUE(WriteFileBytes(journal, "earlier line\n"));
    std::vector<std::string> expected{"earlier line"};
    {
        const ScopedVariable variable(L"SLIDEKERNEL_JOURNAL", journal);
        EngineLibrary& e = engine_;
        RDVE_HVIRTUAL h = e.rdVEVirtualVideoCreate();
        const std::string hn = Number(h);
        expected.push_back("rdVEVirtualVideoCreate() -> " + hn);
        e.rdVESetFrameSize(h, 608, 1080);
        expected.push_back("rdVESetFrameSize(" + hn + ", 608, 1080) -> 1");
        e.rdVESetFrameAppendBlackSize(h, 656, 0, 656, 0);
        expected.push_back("rdVESetFrameAppendBlackSize(" + hn + ", 656, 0, 656, 0) -> 1");
        e.rdVESetFrameSize(h, 0, 1080);
        // A zero width is refused and logged with result 0.
        expected.push_back("rdVESetFrameSize(" + hn + ", 0, 1080) -> 0");
        RDVE_HSCENE scene = e.rdVECreatePIPScene(0, 8000000000LL);
        // 64-bit times are logged in full, with no truncation.
        expected.push_back("rdVECreatePIPScene(0, 8000000000) -> " + Number(scene));
        RDVE_HMEDIA media = e.rdVESceneAddMedia(scene, picture_.c_str());
        expected.push_back("rdVESceneAddMedia(" + Number(scene) + ", \"" + picture_ + "\") -> " + Number(media));
        e.rdVESetMediaShowRect(media, SLIDE_RECT{0.1f, 0, 1, -0.5f});
        // Floats are logged in their short form; this rect has its bottom above its top and is
        // refused.
        expected.push_back("rdVESetMediaShowRect(" + Number(media) + ", {0.1, 0, 1, -0.5}) -> 0");
        e.rdVESetMediaChromaKey2(media, 1, 300, -5, 0, 0.15, 0.1);
        expected.push_back("rdVESetMediaChromaKey2(" + Number(media) + ", 1, 300, -5, 0, 0.15, 0.1) -> 1");
        e.rdVEAddAudioMedia(h, music_.c_str(), 2.5, 0, 500, 0, 2000);
        expected.push_back("rdVEAddAudioMedia(" + hn + ", \"" + music_ + "\", 2.5, 0, 500, 0, 2000) -> 1");
        e.rdVESetFPS(h, 29.97);
        expected.push_back("rdVESetFPS(" + hn + ", 29.97) -> 1");
        e.rdVESetVideoCodec(h, "");
        expected.push_back("rdVESetVideoCodec(" + hn + ", \"\") -> 1");
        e.rdVESetOutPath(h, nullptr);
        // A null string argument is logged as (null).
        expected.push_back("rdVESetOutPath(" + hn + ", (null)) -> 0");
        e.rdVEEditProgressEx(h);
        expected.push_back("rdVEEditProgressEx(" + hn + ") -> 0");
        uint8_t pixel[4];
        e.rdVEMediaSnapshotBGRA(nullptr, 1, -40, 1, 1, pixel);
        // The buffer pointer is not logged; the null handle is written as 0.
        expected.push_back("rdVEMediaSnapshotBGRA(0, 1, -40, 1, 1) -> 0");
    }
    // Once the variable's scope has closed, calls write nothing, so the last line stays the
    // snapshot call.
    engine_.rdVEVirtualVideoCreate();  // no journal named: no line
    EXPECT_EQ(Lines(ReadFileBytes(journal)), expected);
}

TEST_F(EngineExports, Snapshots) {
    EngineLibrary& e = engine_;
    RDVE_HSNAPSHOT snapshot = e.rdVEMediaSnapshotOpen(clip_.c_str());
    ASSERT_NE(snapshot, nullptr);
    // The 0x55 fill makes bytes the call left unwritten stand out.
    std::vector<uint8_t> buffer(12 * 8 * 4, 0x55);
    // The source size: the red column 0, then green.
    ASSERT_EQ(e.rdVEMediaSnapshotBGRA(snapshot, 1, -100, 12, 8, buffer.data()), 1);
    // buffer[2] is pixel 0's red, buffer[4 + 1] is pixel 1's green, and buffer[3] is the alpha,
    // which is opaque.
    EXPECT_GE(buffer[2], 250);
    EXPECT_LE(buffer[1], 3);
    EXPECT_GE(buffer[4 + 1], 250);
    EXPECT_EQ(buffer[3], 255);
    // Scaled to 6 x 4 by nearest sample: pixel x takes source column 2x + 1, all green.
    ASSERT_EQ(e.rdVEMediaSnapshotBGRA(snapshot, 1, 1000, 6, 4, buffer.data()), 1);
    EXPECT_LE(buffer[2], 3);
    EXPECT_GE(buffer[1], 250);
    // Each of these calls changes one argument of a call that would otherwise succeed: the index
    // 2, a zero width, then a null buffer.
    EXPECT_EQ(e.rdVEMediaSnapshotBGRA(snapshot, 2, 0, 6, 4, buffer.data()), 0);
    EXPECT_EQ(e.rdVEMediaSnapshotBGRA(snapshot, 1, 0, 0, 4, buffer.data()), 0);
    EXPECT_EQ(e.rdVEMediaSnapshotBGRA(snapshot, 1, 0, 6, 4, nullptr), 0);
    // The first close succeeds; after it the handle is refused for reads and for a second close.
    EXPECT_EQ(e.rdVEMediaSnapshotClose(snapshot), 1);
    EXPECT_EQ(e.rdVEMediaSnapshotBGRA(snapshot, 1, 0, 6, 4, buffer.data()), 0);
    EXPECT_EQ(e.rdVEMediaSnapshotClose(snapshot), 0);
    // A sound-only file has no picture to snapshot.
    EXPECT_EQ(e.rdVEMediaSnapshotOpen(music_.c_str()), nullptr);
    EXPECT_EQ(e.rdVEMediaSnapshotOpen(Utf8(folder_ / L"missing.png").c_str()), nullptr);
}

// A placement is taken exactly when drawing will place the medium by it: within a thousand
// frames of the frame, with a width and a height, and in numbers.
TEST_F(EngineExports, PlacementsThatDrawNothingAreRefused) {
    EngineLibrary& e = engine_;
    RDVE_HSCENE scene = e.rdVECreatePIPScene(0, 40);
    RDVE_HMEDIA media = e.rdVESceneAddMedia(scene, picture_.c_str());
    ASSERT_NE(media, nullptr);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fields are Left, Top, Right, Bottom. Edges from -1000 to 1000 are taken; 1001 or -1001,
    // infinity and NaN are refused, as are zero width (0.5 to 0.5), reversed sides (1 to 0) and a
    // bottom above the top (1 to 0.5).
    const struct { SLIDE_RECT rect; int32_t result; } cases[] = {
        {{0, 0, 1, 1}, 1},           {{-0.5f, 0, 1.5f, 2}, 1},  {{0, 0, 1000, 1}, 1},  {{-1000, -1000, 0, 0}, 1},
        {{0, 0, 1001, 1}, 0},        {{0, 0, infinity, 1}, 0},  {{nan, 0, 1, 1}, 0},   {{0, -1001, 1, 1}, 0},
        {{0.5f, 0, 0.5f, 1}, 0},     {{1, 0, 0, 1}, 0},         {{0, 1, 1, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e.rdVESetMediaShowRect(media, c.rect), c.result)
            << c.rect.Left << ", " << c.rect.Top << ", " << c.rect.Right << ", " << c.rect.Bottom;
    }
    EXPECT_EQ(e.rdVEDeleteScene(scene), 1);
}

// Handles the engine did not hand out, or of another kind, are refused.
TEST_F(EngineExports, UnknownHandlesAreRefused) {
    EngineLibrary& e = engine_;
    RDVE_HVIRTUAL h = e.rdVEVirtualVideoCreate();
    RDVE_HSCENE scene = e.rdVECreateScene(0, 40);
    // Null and an address the engine never returned; every call below must refuse both rather than
    // use them.
    void* const bogus[] = {nullptr, reinterpret_cast<void*>(uintptr_t{0x7FFF0000})};
    for (void* other : bogus) {
        EXPECT_EQ(e.rdVESetFrameSize(other, 8, 8), 0);
        EXPECT_EQ(e.rdVEAddScene(other, scene), 0);
        EXPECT_EQ(e.rdVEAddScene(h, other), 0);
        EXPECT_EQ(e.rdVEDeleteScene(other), 0);
        EXPECT_EQ(e.rdVESceneAddMedia(other, picture_.c_str()), nullptr);
        EXPECT_EQ(e.rdVESetMediaDisplayMode(other, 3), 0);
        EXPECT_EQ(e.rdVESetOutPath(other, out_.c_str()), 0);
        EXPECT_EQ(e.rdVEEditMedia(other), 0);
        EXPECT_EQ(e.rdVEEditProgressEx(other), 0);
    }
    EXPECT_EQ(e.rdVESetMediaDisplayMode(scene, 3), 0);  // a scene is not a media
    EXPECT_EQ(e.rdVEAddScene(scene, scene), 0);
    EXPECT_EQ(e.rdVESceneAddMedia(scene, music_.c_str()), nullptr);  // no pictures to place
    EXPECT_EQ(e.rdVEDeleteScene(scene), 1);
    EXPECT_EQ(e.rdVEDeleteScene(scene), 0);
    // A picture has no sound, so it cannot be added as audio.
    EXPECT_EQ(e.rdVEAddAudioMedia(h, picture_.c_str(), 1, 0, 0, 0, 0), 0);  // no sound
}

// What the engine's reader opens, its virtual video takes: the source's frame size and rate
// are accepted exactly when the clip is readable, so a job never goes on with a frame or a rate
// of the engine's own in place of the clip's.
class ClipSettings : public EngineExports {
protected:
    // Whether a one-frame mono clip of that size and rate can be read; its rate when it can.
    bool Readable(int width, int height, const std::string& rate, double& framesPerSecond) {
        // Each call overwrites the same file, so only the latest probe exists.
        const std::wstring path = folder_ / L"edge.y4m";
        const std::string header =
            "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" + rate + " Cmono\n";
        // A mono 4:2:0-free clip stores one byte per pixel, so one frame is width * height bytes
        // after "FRAME\n".
        EXPECT_TRUE(WriteFileBytes(path, header + "FRAME\n" + std::string(static_cast<size_t>(width) * height, '\x10')));
        int64_t duration = 0;
        TAUDIO_TRACK_INFO audio{};
        TVIDEO_TRACK_INFO video{};
        const bool readable = engine_.rdVEGetMediaInfoLite(Utf8(path).c_str(), &duration, &audio, &video) == 1;
        // The rate is read even when the call fails, in which case it keeps the zero the record
        // was initialised with.
        framesPerSecond = video.Framerate;
        return readable;
    }
};

TEST_F(ClipSettings, FrameSizeTakenExactlyWhenTheClipIsReadable) {
    // 8192 on one side is paired with probes just past it and at double it; the test does not
    // assume which are readable, only that rdVESetFrameSize agrees.
    const struct { int width, height; } sizes[] = {{8192, 2}, {2, 8192}, {8193, 2}, {2, 8193}, {16384, 2}};
    for (const auto& size : sizes) {
        double framesPerSecond = 0;
        const bool readable = Readable(size.width, size.height, "25:1", framesPerSecond);
        RDVE_HVIRTUAL h = engine_.rdVEVirtualVideoCreate();
        EXPECT_EQ(engine_.rdVESetFrameSize(h, size.width, size.height) == 1, readable)
            << size.width << " x " << size.height << (readable ? " readable" : " unreadable");
    }
}

TEST_F(ClipSettings, RateTakenExactlyWhenTheClipIsReadable) {
    // The rates span 0.1, about 0.0909, 0.99, 1, 1000 and 1001 per second, probing both ends of
    // the range.
    const struct { int num, den; } rates[] = {{1, 10}, {1, 11}, {99, 100}, {1, 1}, {1000, 1}, {1001, 1}};
    for (const auto& rate : rates) {
        const std::string text = std::to_string(rate.num) + ":" + std::to_string(rate.den);
        double framesPerSecond = 0;
        const bool readable = Readable(2, 2, text, framesPerSecond);
        if (readable) {
            // A readable rate must come back exactly as num / den in double, e.g. 99 / 100 = 0.99.
            EXPECT_DOUBLE_EQ(framesPerSecond, static_cast<double>(rate.num) / rate.den) << text;
        }
        RDVE_HVIRTUAL h = engine_.rdVEVirtualVideoCreate();
        EXPECT_EQ(engine_.rdVESetFPS(h, static_cast<double>(rate.num) / rate.den) == 1, readable)
            << text << (readable ? " readable" : " unreadable");
    }
}

}  // namespace
