// The calls Mattivo makes into the engine for its options, read from the engine's journal.
#include <gtest/gtest.h>

#include <windows.h>

#include "MattivoJobFixture.h"

namespace mattivo_test {
namespace {

using Strings = std::vector<std::string>;

// Returns `count` arguments starting at index `from`, or an empty list when the call recorded too
// few, so a short call fails the comparison instead of reading past the end.
Strings Slice(const Strings& args, size_t from, size_t count) {
    if (args.size() < from + count) return {};
    return Strings(args.begin() + static_cast<long>(from), args.begin() + static_cast<long>(from + count));
}

// One source size, with or without "-sz", and the frame and borders Mattivo is expected to ask the
// engine for.
struct FrameCase {
    const char* name;
    int width, height;
    std::vector<std::wstring> size;  // the "-sz" option, if any
    Strings frame;                   // width, height handed to rdVESetFrameSize
    Strings borders;                 // left, top, right, bottom; empty: no border call
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class MattivoFrameSize : public ::testing::TestWithParam<FrameCase> {};

TEST_P(MattivoFrameSize, FromSourceSizeAndAspectCode) {
    const FrameCase& c = GetParam();
    MattivoJobFixture job;
    // A picture is a one-frame medium: a cheap source of any size.
    const std::wstring source = job.Path(L"source.png");
    ASSERT_TRUE(WritePng(source, c.width, c.height, [](int, int) { return Rgba{0, 200, 0, 255}; }));
    std::vector<std::wstring> arguments = {L"-rgb", L"0,200,0", L"-imp", job.Background(), L"-vp", source,
                                           L"-out", job.Output(),   L"-progress", job.Progress()};
    // The "-sz" pair goes in front of the required options; when `size` is empty nothing is
    // inserted and the default shape applies.
    arguments.insert(arguments.begin(), c.size.begin(), c.size.end());
    const RunResult run = job.Run(arguments);
    ASSERT_TRUE(run.ended);
    // Arguments 1 and 2 of the single rdVESetFrameSize call are the width and height.
    EXPECT_EQ(Slice(job.OnlyCall("rdVESetFrameSize"), 1, 2), c.frame);
    const auto borders = CallsOf(job.Journal(), "rdVESetFrameAppendBlackSize");
    // An empty `borders` means the frame already has the source's shape, so no border call may
    // appear at all.
    if (c.borders.empty()) {
        EXPECT_TRUE(borders.empty());
    } else {
        ASSERT_EQ(borders.size(), 1u);
        EXPECT_EQ(Slice(borders.front().args, 1, 4), c.borders);
    }
}

// Worked case Landscape916: a 1080-high 9:16 frame is 1080 × 9 / 16 = 607.5, expected as 608 wide,
// and (1920 − 608) / 2 = 656 columns of black each side restore the source's 1920. Small67 gives
// 720 × 6 / 7 ≈ 617.1, expected as the even 618, with 331 + 618 + 331 = 1280.
const FrameCase kFrameCases[] = {
    {"Landscape916", 1920, 1080, {L"-sz", L"916"}, {"608", "1080"}, {"656", "0", "656", "0"}},
    {"PortraitDefault", 1080, 1920, {}, {"1080", "608"}, {"0", "656", "0", "656"}},
    {"Landscape43", 1920, 1080, {L"-sz", L"43"}, {"1440", "1080"}, {"240", "0", "240", "0"}},
    {"Small67", 1280, 720, {L"-SZ", L"67"}, {"618", "720"}, {"331", "0", "331", "0"}},
    {"Small169", 1280, 720, {L"-sz", L"169"}, {"1280", "720"}, {}},
    {"OddSizesMadeEven", 1921, 1081, {}, {"1922", "1082"}, {}},
    {"UnknownCodeActsAs169", 1080, 1920, {L"-sz", L"219"}, {"1080", "608"}, {"0", "656", "0", "656"}},
    {"ZeroCodeActsAs169", 1920, 1080, {L"-sz", L"0"}, {"1920", "1080"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoFrameSize, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// One set of key options and the five values expected at arguments 2 to 6 of
// rdVESetMediaChromaKey2.
struct KeyCase {
    const char* name;
    std::vector<std::wstring> options;
    Strings key;  // red, green, blue, threshold, softness of rdVESetMediaChromaKey2
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MattivoKeySettings : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MattivoKeySettings, ReachTheEngine) {
    MattivoJobFixture job;
    const RunResult run = job.Run(job.Arguments(GetParam().options));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    // Arguments 2 to 6 hold red, green, blue, threshold and softness, per the field comment on
    // `key`.
    EXPECT_EQ(Slice(job.OnlyCall("rdVESetMediaChromaKey2"), 2, 5), GetParam().key);
}

// By these cases a colour of any part count but three keys black, and parts outside 0 to 255 pass
// unchanged. "$", "x" and "0x" prefixes read as hex. A threshold outside 0 to 0.4 becomes 0, and
// softness stays 0.1. Option names match in any case, and a repeated option keeps its last value.
const KeyCase kKeyCases[] = {
    {"GivenColour", {L"-rgb", L"155,155,155"}, {"155", "155", "155", "0", "0.1"}},
    {"TwoPartsKeyBlack", {L"-rgb", L"1,2"}, {"0", "0", "0", "0", "0.1"}},
    {"FourPartsKeyBlack", {L"-rgb", L"1,2,3,4"}, {"0", "0", "0", "0", "0.1"}},
    {"OutOfRangeUnchanged", {L"-rgb", L"300,-5,0"}, {"300", "-5", "0", "0", "0.1"}},
    {"HexParts", {L"-rgb", L"$10,x1F,0x20"}, {"16", "31", "32", "0", "0.1"}},
    {"ThresholdKept", {L"-rgb", L"1,2,3", L"-threshold", L"0.15"}, {"1", "2", "3", "0.15", "0.1"}},
    {"ThresholdTopKept", {L"-rgb", L"1,2,3", L"-threshold", L"0.4"}, {"1", "2", "3", "0.4", "0.1"}},
    {"ThresholdNegative", {L"-rgb", L"1,2,3", L"-threshold", L"-0.1"}, {"1", "2", "3", "0", "0.1"}},
    {"ThresholdTooHigh", {L"-rgb", L"1,2,3", L"-Threshold", L"0.5"}, {"1", "2", "3", "0", "0.1"}},
    {"LastRepeatWins", {L"-rgb", L"9,9,9", L"-rgb", L"1,2,3"}, {"1", "2", "3", "0", "0.1"}},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoKeySettings, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(MattivoKeySettings, ValueThatNamesAnOptionActsAsIt) {
    MattivoJobFixture job;
    // "-rgb -imp x.png": the key text is "-imp" (keys black), then -imp takes x.png.
    const RunResult run = job.Run({L"-rgb", L"-imp", job.Background(), L"-vp", job.GreenVideo(), L"-out",
                                   job.Output(), L"-progress", job.Progress()});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    // The key text "-imp" is not three parts, so the colour falls back to black.
    EXPECT_EQ(Slice(job.OnlyCall("rdVESetMediaChromaKey2"), 2, 3), (Strings{"0", "0", "0"}));
    // The first scene medium is still the background, which shows that "-imp" was taken as an
    // option after serving as the key text.
    EXPECT_EQ(CallsOf(job.Journal(), "rdVESceneAddMedia").front().args[1], "\"" + Utf8(job.Background()) + "\"");
}

// `rect` is the text expected as argument 1 of the second rdVESetMediaShowRect call.
struct RectCase {
    const char* name;
    std::vector<std::wstring> options;
    std::string rect;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class MattivoPosition : public ::testing::TestWithParam<RectCase> {};

TEST_P(MattivoPosition, PlacesTheKeyedVideo) {
    MattivoJobFixture job;
    const RunResult run = job.Run(job.Arguments(GetParam().options));
    ASSERT_TRUE(run.ended);
    const auto rects = CallsOf(job.Journal(), "rdVESetMediaShowRect");
    // Two placements are expected: the first puts the background over the whole frame, and the
    // second places the keyed video.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].args[1], "{0, 0, 1, 1}");
    EXPECT_EQ(rects[1].args[1], GetParam().rect);
}

// Only a "-pos" of exactly four parts is used. Empty parts are dropped, so "0.1,,0.2,0.3" has
// three parts and falls back to the full frame. A later three-part value discards an earlier good
// one rather than leaving it in place.
const RectCase kRectCases[] = {
    {"FullFrameByDefault", {}, "{0, 0, 1, 1}"},
    {"FourParts", {L"-pos", L"0.25,0.25,0.75,0.75"}, "{0.25, 0.25, 0.75, 0.75}"},
    {"ThreeParts", {L"-pos", L"0.1,0.2,0.3"}, "{0, 0, 1, 1}"},
    {"EmptyPartDropped", {L"-pos", L"0.1,,0.2,0.3"}, "{0, 0, 1, 1}"},
    {"EmptyValue", {L"-pos", L""}, "{0, 0, 1, 1}"},
    {"NoRangeCheck", {L"-pos", L"-0.5,0,1.5,2"}, "{-0.5, 0, 1.5, 2}"},
    {"ThreePartsAfterFourClearsTheText", {L"-pos", L"0.25,0.25,0.75,0.75", L"-pos", L"1,2,3"}, "{0, 0, 1, 1}"},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoPosition, ::testing::ValuesIn(kRectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) { return info.param.name; });

// A placement the engine would not draw is refused by it: the run fails rather than report the
// background alone as the composite.
TEST(MattivoPosition, APlacementTheEngineRefusesFailsTheRun) {
    // For each placement, a refusal must stop the run before rdVEEditMedia, the export call, is
    // made.
    for (const wchar_t* rect : {L"0,0,1001,1", L"0,0,1e39,1"}) {
        MattivoJobFixture job;
        const RunResult run = job.Run(job.Arguments({L"-pos", rect}));
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1)) << run.out;
        EXPECT_TRUE(CallsOf(job.Journal(), "rdVEEditMedia").empty()) << rect;
    }
}

// A music file, its extra options, and the expected volume and four times; the 80 ms video bounds
// every time.
struct MusicCase {
    const char* name;
    int musicMs;  // -1: a file that is no sound
    std::vector<std::wstring> options;
    // `audio` holds the volume and times expected at arguments 2 to 6 of rdVEAddAudioMedia.
    Strings audio;  // volume, t1, t2, t3, t4 of rdVEAddAudioMedia; the video lasts 80 ms
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }

class MattivoMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MattivoMusic, VolumeAndTimes) {
    const MusicCase& c = GetParam();
    MattivoJobFixture job;
    const std::wstring music = job.Path(L"music.wav");
    // A negative `musicMs` writes bytes that are no sound, so the music's length reads as zero.
    if (c.musicMs >= 0) {
        ASSERT_TRUE(WriteWav(music, c.musicMs));
    } else {
        ASSERT_TRUE(testing_support::WriteFileBytes(music, "not a sound"));
    }
    std::vector<std::wstring> options = {L"-rgb", L"0,200,0", L"-bp", music};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const RunResult run = job.Run(job.Arguments(options));
    ASSERT_TRUE(run.ended);
    const auto audio = job.OnlyCall("rdVEAddAudioMedia");
    // The call has seven arguments: argument 1 is the quoted music path and arguments 2 to 6 are
    // compared with `audio`.
    ASSERT_EQ(audio.size(), 7u);
    EXPECT_EQ(audio[1], "\"" + Utf8(music) + "\"");
    EXPECT_EQ(Slice(audio, 2, 5), c.audio);
}

// Worked cases: 200 ms of music against the 80 ms video ends at 80. Music of 40 ms ends at 40 but
// runs to 80 when looping, and stops at 40 with "-loop 0". A later "-loop 1" does not restore
// looping. "-vol" is in tenths without a range check, so 25 gives 2.5, and −1 gives full volume.
const MusicCase kMusicCases[] = {
    {"LongerMusicIsCut", 200, {}, {"1", "0", "80", "0", "80"}},
    {"ShorterMusicLoops", 40, {}, {"1", "0", "40", "0", "80"}},
    {"ShorterMusicOnce", 40, {L"-loop", L"0"}, {"1", "0", "40", "0", "40"}},
    {"LoopOnlySwitchesOff", 40, {L"-loop", L"0", L"-loop", L"1"}, {"1", "0", "40", "0", "40"}},
    {"OtherLoopValueKeepsLooping", 40, {L"-loop", L"5"}, {"1", "0", "40", "0", "80"}},
    {"UnreadableMusicLastsZero", -1, {}, {"1", "0", "0", "0", "80"}},
    {"VolumeTenths", 200, {L"-vol", L"5"}, {"0.5", "0", "80", "0", "80"}},
    {"VolumeMinusOneIsFull", 200, {L"-vol", L"-1"}, {"1", "0", "80", "0", "80"}},
    {"VolumeUnchecked", 200, {L"-vol", L"25"}, {"2.5", "0", "80", "0", "80"}},
    {"VolumeLastWins", 200, {L"-vol", L"3", L"-VOL", L"7"}, {"0.7", "0", "80", "0", "80"}},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoMusic, ::testing::ValuesIn(kMusicCases),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

// A music path that does not exist adds no audio, yet the export still succeeds.
TEST(MattivoMusic, NoMusicFileNoMusic) {
    MattivoJobFixture job;
    const RunResult run = job.Run(job.Arguments({L"-rgb", L"0,200,0", L"-bp", job.Path(L"missing.wav")}));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(CallsOf(job.Journal(), "rdVEAddAudioMedia").empty());
}

TEST(MattivoOutput, SettingsFollowTheSourceAndTheExportRunsLast) {
    MattivoJobFixture job;
    const RunResult run = job.Run(job.Arguments({L"-rgb", L"0,200,0"}));
    ASSERT_TRUE(run.ended);
    // The profile and rate are the source's, and the green video runs at 25 frames a second.
    EXPECT_EQ(job.OnlyCall("rdVESetVideoProfile")[1], "\"high\"");
    EXPECT_EQ(job.OnlyCall("rdVESetFPS")[1], "25");
    EXPECT_EQ(job.OnlyCall("rdVESetOutPath")[1], "\"" + Utf8(job.Output()) + "\"");
    // The scenes span the source's duration: two frames of 40 ms.
    EXPECT_EQ(Slice(job.OnlyCall("rdVECreateScene"), 0, 2), (Strings{"0", "80"}));
    EXPECT_EQ(Slice(job.OnlyCall("rdVECreatePIPScene"), 0, 2), (Strings{"0", "80"}));
    EXPECT_EQ(Slice(job.OnlyCall("rdVESetMediaCutTime"), 1, 2), (Strings{"0", "80"}));
    // Progress polls may come after the export has returned; every other call comes before it.
    std::string last;
    // The loop keeps the name of the latest call that is not a progress poll, which must be the
    // export itself.
    for (const JournalCall& call : job.Journal()) {
        if (call.name != "rdVEEditProgressEx") last = call.name;
    }
    EXPECT_EQ(last, "rdVEEditMedia");
}

}  // namespace
}  // namespace mattivo_test
