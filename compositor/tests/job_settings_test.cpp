/*
 * Table-driven tests of the job-setting rules. They cover the frame and border layout computed
 * from a source size and an aspect code, and the reference size each code maps to. They also cover
 * the limits applied to the threshold, the RGB code, the music volume and the music timing. Each
 * case struct holds the inputs and expected outputs, which the test compares field by field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Conversions.h"
#include "FrameLayout.h"
#include "JobSettings.h"
#include "testing/CaseName.h"

namespace mattivo {
namespace {

struct FrameCase {
    int32_t sourceWidth, sourceHeight, aspectCode;
    int32_t width, height;
    bool borders;
    int32_t left, top, right, bottom;
};

class FrameLayoutFor : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameLayoutFor, SourceAndAspect) {
    const FrameCase& c = GetParam();
    const FrameLayout layout = ComputeFrameLayout(c.sourceWidth, c.sourceHeight, AspectSizeOfCode(c.aspectCode));
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.hasBorders, c.borders);
    EXPECT_EQ(layout.left, c.left);
    EXPECT_EQ(layout.top, c.top);
    EXPECT_EQ(layout.right, c.right);
    EXPECT_EQ(layout.bottom, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameLayoutFor,
    ::testing::Values(FrameCase{1920, 1080, 916, 608, 1080, true, 656, 0, 656, 0},
                      FrameCase{1080, 1920, 0, 1080, 608, true, 0, 656, 0, 656},
                      FrameCase{1920, 1080, 43, 1440, 1080, true, 240, 0, 240, 0},
                      FrameCase{1280, 720, 67, 618, 720, true, 331, 0, 331, 0},
                      FrameCase{1280, 720, 169, 1280, 720, false, 0, 0, 0, 0},
                      FrameCase{1921, 1081, 0, 1922, 1082, false, 0, 0, 0, 0},
                      FrameCase{1920, 1080, 219, 1920, 1080, false, 0, 0, 0, 0},
                      FrameCase{1080, 1080, 34, 810, 1080, true, 135, 0, 135, 0},
                      FrameCase{1920, 1080, 11, 1080, 1080, true, 420, 0, 420, 0},
                      FrameCase{1080, 1920, 11, 1080, 1080, true, 0, 420, 0, 420},
                      FrameCase{1279, 719, 169, 1280, 720, false, 0, 0, 0, 0}),
    testing_support::NamedBy([](const FrameCase& c) {
        return std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " code " +
               std::to_string(c.aspectCode);
    }));

struct AspectCase {
    int32_t code, width, height;
};

class AspectOfCode : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectOfCode, ReferenceSize) {
    const AspectSize size = AspectSizeOfCode(GetParam().code);
    EXPECT_EQ(size.width, GetParam().width);
    EXPECT_EQ(size.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Codes, AspectOfCode,
                         ::testing::Values(AspectCase{916, 1080, 1920}, AspectCase{169, 1920, 1080},
                                           AspectCase{43, 1440, 1080}, AspectCase{34, 1080, 1440},
                                           AspectCase{11, 1080, 1080}, AspectCase{67, 1080, 1260},
                                           AspectCase{0, 1920, 1080}, AspectCase{219, 1920, 1080},
                                           AspectCase{-169, 1920, 1080}),
    testing_support::NamedBy(&AspectCase::code));

struct ThresholdCase {
    double given, effective;
};

class ThresholdRule : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdRule, KeepsOnlyZeroToPointFour) {
    EXPECT_EQ(EffectiveThreshold(GetParam().given), GetParam().effective);
}

INSTANTIATE_TEST_SUITE_P(Values, ThresholdRule,
                         ::testing::Values(ThresholdCase{-0.1, 0}, ThresholdCase{0.5, 0}, ThresholdCase{0.4, 0.4},
                                           ThresholdCase{0.15, 0.15}, ThresholdCase{0, 0},
                                           ThresholdCase{std::nan(""), 0}, ThresholdCase{INFINITY, 0}),
    testing_support::NamedBy(&ThresholdCase::given));

struct RgbCase {
    const wchar_t* text;
    int32_t red, green, blue;
};

class RgbCodeRule : public ::testing::TestWithParam<RgbCase> {};

TEST_P(RgbCodeRule, ThreePartsOrBlack) {
    const KeyRgb rgb = ParseRgbCode(GetParam().text);
    EXPECT_EQ(rgb.red, GetParam().red);
    EXPECT_EQ(rgb.green, GetParam().green);
    EXPECT_EQ(rgb.blue, GetParam().blue);
}

INSTANTIATE_TEST_SUITE_P(Texts, RgbCodeRule,
                         ::testing::Values(RgbCase{L"155,155,155", 155, 155, 155}, RgbCase{L"1,2", 0, 0, 0},
                                           RgbCase{L"1,2,3,4", 0, 0, 0}, RgbCase{L"300,-5,0", 300, -5, 0},
                                           RgbCase{L"$10,x1F,0x20", 16, 31, 32}, RgbCase{L"1,,2,3", 1, 2, 3},
                                           RgbCase{L"-imp", 0, 0, 0}),
    testing_support::NamedBy(&RgbCase::text));

// A malformed part throws rather than falling back to black.
TEST(RgbCodeRule, MalformedPartThrows) { EXPECT_THROW(ParseRgbCode(L"1,zz,3"), ConversionError); }

struct VolumeCase {
    int32_t given;
    double volume;
};

class VolumeRule : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeRule, TenthsOrFull) { EXPECT_DOUBLE_EQ(MusicVolume(GetParam().given), GetParam().volume); }

INSTANTIATE_TEST_SUITE_P(Values, VolumeRule,
                         ::testing::Values(VolumeCase{5, 0.5}, VolumeCase{-1, 1.0}, VolumeCase{25, 2.5},
                                           VolumeCase{0, 0.0}, VolumeCase{10, 1.0}, VolumeCase{-3, -0.3}),
    testing_support::NamedBy(&VolumeCase::given));

struct MusicCase {
    int64_t video, music;
    bool loop;
    int64_t t1, t2, t3, t4;
};

class MusicTimesRule : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicTimesRule, Table) {
    const MusicCase& c = GetParam();
    const MusicTimes times = ComputeMusicTimes(c.video, c.music, c.loop);
    EXPECT_EQ(times.t1, c.t1);
    EXPECT_EQ(times.t2, c.t2);
    EXPECT_EQ(times.t3, c.t3);
    EXPECT_EQ(times.t4, c.t4);
}

INSTANTIATE_TEST_SUITE_P(Durations, MusicTimesRule,
                         ::testing::Values(MusicCase{4000, 5000, true, 0, 4000, 0, 4000},
                                           MusicCase{4000, 4000, false, 0, 4000, 0, 4000},
                                           MusicCase{4000, 1500, true, 0, 1500, 0, 4000},
                                           MusicCase{4000, 1500, false, 0, 1500, 0, 1500},
                                           MusicCase{4000, 0, true, 0, 0, 0, 4000},
                                           MusicCase{0, 0, true, 0, 0, 0, 0},
                                           MusicCase{-5, -10, false, 0, -10, 0, -10}),
    testing_support::NamedBy([](const MusicCase& c) {
        return "video " + std::to_string(c.video) + " music " + std::to_string(c.music) + (c.loop ? " looped" : "");
    }));

}  // namespace
}  // namespace mattivo
