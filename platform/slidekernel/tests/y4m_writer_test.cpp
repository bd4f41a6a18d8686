/*
 * Tests Y4mWriter by writing BGRA frames and checking the result: a round trip through Y4mReader,
 * the exact header and plane bytes, failure on a missing folder, and FrameRateRatio's turning of a
 * rate into the header's numerator and denominator. Each writer test calls Open, then WriteFrame,
 * then Close, and reads the file back only after Close.
 */
#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "PixelMatchers.h"
#include "Y4mReader.h"
#include "Y4mWriter.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

namespace {

// Colours written and read back come back within the rounding of 8-bit video range.
TEST(Y4mWriter, ColoursSurviveTheRoundTrip) {
    const int colours[][3] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},  {0, 255, 0},
                              {0, 0, 255},   {18, 52, 86},    {128, 128, 128}, {250, 5, 120}};
    const int count = static_cast<int>(std::size(colours));
    BgraImage frame(count, 1);
    for (int i = 0; i < count; ++i) {
        uint8_t* p = frame.At(i, 0);
        // BgraImage keeps blue, green, red, alpha, so each RGB row of the table goes in reversed.
        p[0] = static_cast<uint8_t>(colours[i][2]);
        p[1] = static_cast<uint8_t>(colours[i][1]);
        p[2] = static_cast<uint8_t>(colours[i][0]);
        p[3] = 255;
    }
    TempFolder folder;
    const std::string path = Utf8(folder / L"out.y4m");
    Y4mWriter writer;
    ASSERT_TRUE(writer.Open(path, count, 1, 25));
    ASSERT_TRUE(writer.WriteFrame(frame));
    ASSERT_TRUE(writer.WriteFrame(frame));
    ASSERT_TRUE(writer.Close());

    auto reader = Y4mReader::Open(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->FrameCount(), 2);
    BgraImage back;
    // Both frames are the same; reading the second checks that frames after the first are found.
    ASSERT_TRUE(reader->ReadFrame(1, back));
    for (int i = 0; i < count; ++i) {
        // A tolerance of 3 allows for rounding through 8-bit video range in both directions.
        EXPECT_TRUE(PixelNear(back, i, 0, colours[i][0], colours[i][1], colours[i][2], 3));
    }
}

TEST(Y4mWriter, HeaderAndFrameLayout) {
    TempFolder folder;
    const std::wstring path = folder / L"out.y4m";
    Y4mWriter writer;
    ASSERT_TRUE(writer.Open(Utf8(path), 3, 2, 30000.0 / 1001));
    BgraImage frame(3, 2);
    frame.Fill(255, 255, 255);
    ASSERT_TRUE(writer.WriteFrame(frame));
    EXPECT_FALSE(writer.WriteFrame(BgraImage(2, 2)));  // a frame of another size is refused
    ASSERT_TRUE(writer.Close());
    // The rate 30000/1001 comes out as the ratio 30000:1001; the 3 x 2 frame is written as 4:4:4.
    const std::string header = "YUV4MPEG2 W3 H2 F30000:1001 Ip A1:1 C444\n";
    // White is luma 235 (0xEB) with chroma 128 (0x80): six luma bytes, then six bytes each for U
    // and V.
    const std::string planes = std::string(6, '\xEB') + std::string(12, '\x80');
    EXPECT_EQ(ReadFileBytes(path), header + "FRAME\n" + planes);
}

TEST(Y4mWriter, MissingFolderFails) {
    TempFolder folder;
    Y4mWriter writer;
    // Neither folder on the path exists, so Open cannot create the file.
    EXPECT_FALSE(writer.Open(Utf8(folder / L"no\\such\\out.y4m"), 2, 2, 25));
}

struct RateCase {
    double fps;
    int num, den;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.num << ":" << c.den; }

class FrameRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRates, HeaderRatio) {
    int num = 0;
    int den = 0;
    FrameRateRatio(GetParam().fps, num, den);
    EXPECT_EQ(num, GetParam().num);
    EXPECT_EQ(den, GetParam().den);
}

// Ratios are not reduced: 12.5 is expected as 12500:1000 rather than 25:2.
INSTANTIATE_TEST_SUITE_P(Y4mWriter, FrameRates,
                         ::testing::Values(RateCase{25, 25, 1}, RateCase{30000.0 / 1001, 30000, 1001},
                                           RateCase{24000.0 / 1001, 24000, 1001}, RateCase{12.5, 12500, 1000},
                                           RateCase{59.94, 59940, 1000}),
    testing_support::NamedBy([](const RateCase& c) { return std::to_string(c.num) + " per " + std::to_string(c.den); }));

}  // namespace
