#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "PixelMatchers.h"
#include "Y4mReader.h"
#include "testing/TempFolder.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

std::unique_ptr<Y4mReader> OpenBytes(const TempFolder& folder, const std::string& bytes) {
    const std::wstring path = folder / L"clip.y4m";
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return Y4mReader::Open(Utf8(path));
}

// A 4 x 2 frame whose left half is red and right half blue, in one chroma layout.
struct LayoutCase {
    const char* colourSpace;
    int chromaWidth;   // chroma samples per row
    int chromaHeight;  // chroma rows
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << (c.colourSpace[0] ? c.colourSpace : "default"); }

class ChromaLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChromaLayout, EachSideKeepsItsColour) {
    const LayoutCase& c = GetParam();
    std::string frame;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) frame.push_back(static_cast<char>(x < 2 ? kRedSample.y : kBlueSample.y));
    for (const bool uPlane : {true, false}) {
        for (int y = 0; y < c.chromaHeight; ++y) {
            for (int x = 0; x < c.chromaWidth; ++x) {
                const Sample& s = x < c.chromaWidth / 2 ? kRedSample : kBlueSample;
                frame.push_back(static_cast<char>(uPlane ? s.u : s.v));
            }
        }
    }
    TempFolder folder;
    const std::string header = std::string("YUV4MPEG2 W4 H2 F25:1 Ip A1:1") +
                               (c.colourSpace[0] ? std::string(" C") + c.colourSpace : "") + "\n";
    auto reader = OpenBytes(folder, header + "FRAME\n" + frame);
    ASSERT_TRUE(reader);
    BgraImage image;
    ASSERT_TRUE(reader->ReadFrame(0, image));
    for (int y = 0; y < 2; ++y) {
        EXPECT_TRUE(PixelNear(image, 0, y, 255, 0, 0));
        EXPECT_TRUE(PixelNear(image, 1, y, 255, 0, 0));
        EXPECT_TRUE(PixelNear(image, 2, y, 0, 0, 255));
        EXPECT_TRUE(PixelNear(image, 3, y, 0, 0, 255));
        EXPECT_EQ(image.At(3, y)[3], 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Y4m, ChromaLayout,
                         ::testing::Values(LayoutCase{"", 2, 1}, LayoutCase{"420jpeg", 2, 1},
                                           LayoutCase{"420mpeg2", 2, 1}, LayoutCase{"420paldv", 2, 1},
                                           LayoutCase{"422", 2, 2}, LayoutCase{"444", 4, 2}));

TEST(Y4mReader, MonoIsGrey) {
    TempFolder folder;
    auto reader = OpenBytes(folder, "YUV4MPEG2 W2 H1 F25:1 Cmono\nFRAME\n" + std::string{"\xEB\x10", 2});
    ASSERT_TRUE(reader);
    BgraImage image;
    ASSERT_TRUE(reader->ReadFrame(0, image));
    EXPECT_TRUE(PixelNear(image, 0, 0, 255, 255, 255));
    EXPECT_TRUE(PixelNear(image, 1, 0, 0, 0, 0));
}

// Three frames: black, white, red; the information and the frame shown at each time.
TEST(Y4mReader, InformationAndFrameTimes) {
    TempFolder folder;
    const Sample frames[] = {kBlackSample, kWhiteSample, kRedSample};
    auto reader = OpenBytes(folder, Y4m444(6, 4, "25:1", 3, [&](int f, int, int) { return frames[f]; }));
    ASSERT_TRUE(reader);
    const MediaInfo& info = reader->Info();
    EXPECT_TRUE(info.hasVideo);
    EXPECT_FALSE(info.hasAudio);
    EXPECT_EQ(info.videoCodec, "rawvideo");
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 4);
    EXPECT_DOUBLE_EQ(info.frameRate, 25.0);
    EXPECT_DOUBLE_EQ(info.aspect, 1.5);
    EXPECT_EQ(info.durationMs, 120);
    EXPECT_EQ(info.videoBitrate, 6 * 4 * 3 * 8 * 25);
    EXPECT_EQ(reader->FrameCount(), 3);

    struct { double timeMs; int red, green, blue; } cases[] = {
        {-5, 0, 0, 0}, {0, 0, 0, 0}, {39.9, 0, 0, 0}, {40, 255, 255, 255},
        {79, 255, 255, 255}, {80, 255, 0, 0}, {5000, 255, 0, 0}};
    for (const auto& c : cases) {
        BgraImage image;
        ASSERT_TRUE(reader->FrameAt(c.timeMs, image)) << c.timeMs;
        EXPECT_TRUE(PixelNear(image, 5, 3, c.red, c.green, c.blue)) << "at " << c.timeMs << " ms";
    }
}

TEST(Y4mReader, FrameParametersAndCutOffLastFrame) {
    TempFolder folder;
    std::string bytes = Y4m444(2, 2, "30000:1001", 2, [](int f, int, int) { return f ? kWhiteSample : kBlackSample; });
    // A frame header with parameters, then a frame cut off before its end.
    const size_t second = bytes.find("FRAME\n", bytes.find("FRAME\n") + 1);
    bytes.replace(second, 6, "FRAME Ixyz\n");
    bytes += "FRAME\n" + std::string(5, '\x10');
    auto reader = OpenBytes(folder, bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->FrameCount(), 2);
    EXPECT_EQ(reader->Info().durationMs, 67);  // 2 frames at 29.97 per second
    BgraImage image;
    ASSERT_TRUE(reader->ReadFrame(1, image));
    EXPECT_TRUE(PixelNear(image, 1, 1, 255, 255, 255));
    EXPECT_FALSE(reader->ReadFrame(2, image));
}

class RejectedStream : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectedStream, DoesNotOpen) {
    TempFolder folder;
    EXPECT_FALSE(OpenBytes(folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Y4m, RejectedStream,
    ::testing::Values("RIFF not a video\n", "YUV4MPEG2 W0 H2 F25:1 C444\nFRAME\n",
                      "YUV4MPEG2 W2 F25:1 C444\nFRAME\n123456789012",
                      "YUV4MPEG2 W2 H2 F0:1 C444\nFRAME\n123456789012",
                      "YUV4MPEG2 W2 H2 F25:1 C420p10\nFRAME\n123456789012",
                      "YUV4MPEG2 W2 H2 F25:1 C444\n"));

TEST(Y4mReader, OverlongHeaderDoesNotOpen) {
    TempFolder folder;
    EXPECT_FALSE(OpenBytes(folder, "YUV4MPEG2 W2 H2 F25:1 C444 X" + std::string(2000, 'x') +
                                       "\nFRAME\n" + std::string(12, '\x10')));
}

}  // namespace
