#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "MediaFixtures.h"
#include "PixelMatchers.h"
#include "Y4mReader.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"
#include "win32/UniqueHandle.h"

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

// A 4 x 2 frame whose left half is red and right half blue, in one chroma layout and depth.
struct LayoutCase {
    const char* colourSpace;
    int chromaWidth;   // chroma samples per row
    int chromaHeight;  // chroma rows
    int bits = 8;      // above 8: two little-endian bytes a sample
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << (c.colourSpace[0] ? c.colourSpace : "default"); }

// An 8-bit level as a sample of `bits` bits, in one byte or two.
void PutSample(std::string& frame, uint8_t level, int bits) {
    if (bits == 8) {
        frame.push_back(static_cast<char>(level));
        return;
    }
    const unsigned value = static_cast<unsigned>(level) << (bits - 8);
    frame.push_back(static_cast<char>(value & 0xFF));
    frame.push_back(static_cast<char>(value >> 8));
}

class ChromaLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChromaLayout, EachSideKeepsItsColour) {
    const LayoutCase& c = GetParam();
    std::string frame;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) PutSample(frame, x < 2 ? kRedSample.y : kBlueSample.y, c.bits);
    for (const bool uPlane : {true, false}) {
        for (int y = 0; y < c.chromaHeight; ++y) {
            for (int x = 0; x < c.chromaWidth; ++x) {
                const Sample& s = x < c.chromaWidth / 2 ? kRedSample : kBlueSample;
                PutSample(frame, uPlane ? s.u : s.v, c.bits);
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
                                           LayoutCase{"422", 2, 2}, LayoutCase{"444", 4, 2},
                                           LayoutCase{"420p10", 2, 1, 10}, LayoutCase{"422p10", 2, 2, 10},
                                           LayoutCase{"444p10", 4, 2, 10}, LayoutCase{"444p12", 4, 2, 12},
                                           LayoutCase{"420p16", 2, 1, 16}),
    testing_support::NamedBy(&LayoutCase::colourSpace));

// Grey levels of the luma plane: video range unless the stream is tagged full range.
struct GreyCase {
    const char* header;
    int bits;
    uint8_t levels[2];
    uint8_t grey[2];  // what each level shows as
};

void PrintTo(const GreyCase& c, std::ostream* out) { *out << c.header; }

class GreyLevels : public ::testing::TestWithParam<GreyCase> {};

TEST_P(GreyLevels, ShowAsTheirRangeSays) {
    const GreyCase& c = GetParam();
    std::string frame;
    for (const uint8_t level : c.levels) PutSample(frame, level, c.bits);
    TempFolder folder;
    auto reader = OpenBytes(folder, std::string(c.header) + "\nFRAME\n" + frame);
    ASSERT_TRUE(reader);
    BgraImage image;
    ASSERT_TRUE(reader->ReadFrame(0, image));
    EXPECT_TRUE(PixelNear(image, 0, 0, c.grey[0], c.grey[0], c.grey[0], 1));
    EXPECT_TRUE(PixelNear(image, 1, 0, c.grey[1], c.grey[1], c.grey[1], 1));
}

INSTANTIATE_TEST_SUITE_P(
    Y4m, GreyLevels,
    ::testing::Values(GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono", 8, {226, 29}, {245, 15}},
                      GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono XCOLORRANGE=LIMITED", 8, {226, 29}, {245, 15}},
                      GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono XCOLORRANGE=FULL", 8, {226, 29}, {226, 29}},
                      GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono16 XCOLORRANGE=FULL", 16, {226, 29}, {226, 29}},
                      GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono10", 10, {235, 16}, {255, 0}},
                      // Given twice, the last range counts.
                      GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono XCOLORRANGE=FULL XCOLORRANGE=LIMITED", 8, {226, 29},
                               {245, 15}},
                      GreyCase{"YUV4MPEG2 W2 H1 F25:1 Cmono XCOLORRANGE=LIMITED XCOLORRANGE=FULL", 8, {226, 29},
                               {226, 29}}),
    testing_support::NamedBy(&GreyCase::header));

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

TEST(Y4mReader, FrameParameters) {
    TempFolder folder;
    std::string bytes = Y4m444(2, 2, "30000:1001", 2, [](int f, int, int) { return f ? kWhiteSample : kBlackSample; });
    // A frame header with parameters.
    const size_t second = bytes.find("FRAME\n", bytes.find("FRAME\n") + 1);
    bytes.replace(second, 6, "FRAME Ixyz\n");
    auto reader = OpenBytes(folder, bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->FrameCount(), 2);
    EXPECT_EQ(reader->Info().durationMs, 67);  // 2 frames at 29.97 per second
    BgraImage image;
    ASSERT_TRUE(reader->ReadFrame(1, image));
    EXPECT_TRUE(PixelNear(image, 1, 1, 255, 255, 255));
    EXPECT_FALSE(reader->ReadFrame(2, image));
}

TEST(Y4mReader, PixelShapeAndFieldOrder) {
    TempFolder folder;
    std::string bytes = Y4m444(2, 2, "25:1", 1, [](int, int, int) { return kBlackSample; });
    bytes.replace(bytes.find(" Ip A1:1"), 8, " Ib A16:15");
    auto reader = OpenBytes(folder, bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Info().shape.aspectNum, 16);
    EXPECT_EQ(reader->Info().shape.aspectDen, 15);
    EXPECT_EQ(reader->Info().shape.fieldOrder, 'b');
}

// Three whole frames of 2 x 2 followed by what a damaged or cut-short file holds.
std::string ThreeFramesThen(const std::string& tail) {
    return Y4m444(2, 2, "25:1", 3, [](int, int, int) { return kBlackSample; }) + tail;
}

class RejectedStream : public ::testing::TestWithParam<std::string> {};

TEST_P(RejectedStream, DoesNotOpen) {
    TempFolder folder;
    EXPECT_FALSE(OpenBytes(folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Y4m, RejectedStream,
    ::testing::Values("RIFF not a video\n", "YUV4MPEG2 W0 H2 F25:1 C444\nFRAME\n",
                      "YUV4MPEG2 W2 F25:1 C444\nFRAME\n123456789012",
                      "YUV4MPEG2 W2 H2 F0:1 C444\nFRAME\n123456789012",
                      "YUV4MPEG2 W2 H2 F25:1 C420p7\nFRAME\n123456789012",
                      "YUV4MPEG2 W2 H2 F25:1 C444alpha\nFRAME\n1234567890123456",
                      "YUV4MPEG2 W2 H2 F25:1 C444\n", "YUV4MPEG2 W2 H2 F25:1 C444",
                      // A damaged frame header after whole frames, then more frames.
                      ThreeFramesThen("FRAXE\n123456789012FRAME\n123456789012"),
                      // A line that only starts like a frame header.
                      ThreeFramesThen("FRAMEX\n123456789012"), ThreeFramesThen("FRAMES 1\n123456789012"),
                      // A frame cut off, and a frame header cut off.
                      ThreeFramesThen("FRAME\n12345"), ThreeFramesThen("FRA"),
                      // A 10-bit frame holds twice the bytes of an 8-bit one.
                      "YUV4MPEG2 W2 H2 F25:1 C444p10\nFRAME\n123456789012"),
    testing_support::PrintedName());

// One frame of 2 x 2 with the given header parameters.
std::string OneFrameWith(const std::string& parameters) {
    return "YUV4MPEG2 W2 H2 " + parameters + " C444\nFRAME\n" + std::string(12, '\x10');
}

struct HeaderCase {
    const char* name;
    const char* parameters;
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class RefusedHeaderNumber : public ::testing::TestWithParam<HeaderCase> {};

// A rate that gives one frame years, or numbers past 32 bits, are refused, not cut or clamped.
TEST_P(RefusedHeaderNumber, DoesNotOpen) {
    TempFolder folder;
    ASSERT_TRUE(OpenBytes(folder, OneFrameWith("F25:1 A1:1")));  // the same file with sane numbers
    EXPECT_FALSE(OpenBytes(folder, OneFrameWith(GetParam().parameters)));
}

INSTANTIATE_TEST_SUITE_P(
    Y4m, RefusedHeaderNumber,
    ::testing::Values(HeaderCase{"OneFrameIn68Years", "F1:2147483647"},
                      HeaderCase{"RateDenominatorPast32Bits", "F1:4294967297"},
                      HeaderCase{"RateNumeratorPast32Bits", "F4294967297:1"},
                      HeaderCase{"OneFrameAMinute", "F1:60"}, HeaderCase{"TwoThousandFramesASecond", "F2000:1"},
                      HeaderCase{"AspectPast32Bits", "F25:1 A4294967297:1"},
                      HeaderCase{"WidthPast32Bits", "F25:1 W4294967298"},
                      HeaderCase{"SignedRate", "F+25:1"}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(Y4mReader, RatesWithinTheBoundsOpen) {
    TempFolder folder;
    for (const char* rate : {"F1:10", "F30000:1001", "F1000:1"}) {
        EXPECT_TRUE(OpenBytes(folder, OneFrameWith(rate))) << rate;
    }
}

// The engine composes frames of at most 8192 a side; a clip it could not place is refused
// when it is read, not squeezed into another frame later.
TEST(Y4mReader, SidesUpTo8192Open) {
    TempFolder folder;
    const struct { int width, height; bool opens; } cases[] = {
        {8192, 2, true}, {2, 8192, true}, {8193, 2, false}, {2, 8193, false}, {16384, 2, false}};
    for (const auto& c : cases) {
        const std::string header =
            "YUV4MPEG2 W" + std::to_string(c.width) + " H" + std::to_string(c.height) + " F25:1 Cmono\n";
        const std::string frame(static_cast<size_t>(c.width) * c.height, '\x10');
        EXPECT_EQ(static_cast<bool>(OpenBytes(folder, header + "FRAME\n" + frame)), c.opens)
            << c.width << " x " << c.height;
    }
}

TEST(Y4mReader, OverlongHeaderDoesNotOpen) {
    TempFolder folder;
    EXPECT_FALSE(OpenBytes(folder, "YUV4MPEG2 W2 H2 F25:1 C444 X" + std::string(2000, 'x') +
                                       "\nFRAME\n" + std::string(12, '\x10')));
}


// Moves a file's last write time on by a minute, as a later change of it would.
bool WrittenLater(const std::wstring& path) {
    const win32::UniqueHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME written{};
    if (!file.Valid() || !GetFileTime(file.Get(), nullptr, nullptr, &written)) return false;
    ULARGE_INTEGER time{};
    time.LowPart = written.dwLowDateTime;
    time.HighPart = written.dwHighDateTime;
    time.QuadPart += 60ULL * 10000000;
    written.dwLowDateTime = time.LowPart;
    written.dwHighDateTime = time.HighPart;
    return SetFileTime(file.Get(), nullptr, nullptr, &written) != FALSE;
}

// A run opens its clip several times (information, scene, key colour, export): only the first
// open reads its frame headers.
TEST(Y4mReaderIndex, AnUnchangedFileIsIndexedOnce) {
    TempFolder folder;
    const std::wstring path = folder / L"clip.y4m";
    ASSERT_TRUE(WriteFileBytes(path, TinyFrames(1000)));
    const unsigned long long before = Y4mReader::FilesIndexed();
    for (int open = 0; open < 5; ++open) {
        auto reader = Y4mReader::Open(Utf8(path));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->FrameCount(), 1000);
        BgraImage image;
        ASSERT_TRUE(reader->ReadFrame(999, image));
        EXPECT_TRUE(PixelNear(image, 0, 0, 232, 232, 232, 2));  // video-range level 16 + 999 % 200
    }
    EXPECT_EQ(Y4mReader::FilesIndexed() - before, 1u);
}

// A file changed since it was indexed is never read through its old index: another length, or
// the same length written later, is indexed again.
TEST(Y4mReaderIndex, AChangedFileIsIndexedAgain) {
    TempFolder folder;
    const std::wstring path = folder / L"clip.y4m";
    ASSERT_TRUE(WriteFileBytes(path, TinyFrames(1000)));
    ASSERT_TRUE(Y4mReader::Open(Utf8(path)));
    const unsigned long long before = Y4mReader::FilesIndexed();

    ASSERT_TRUE(WriteFileBytes(path, TinyFrames(999)));
    {
        auto shorter = Y4mReader::Open(Utf8(path));
        ASSERT_TRUE(shorter);
        EXPECT_EQ(shorter->FrameCount(), 999);
        EXPECT_EQ(Y4mReader::FilesIndexed() - before, 1u);
    }

    // The same length with a damaged frame header: refused, not served the index of before.
    std::string damaged = TinyFrames(999);
    damaged.replace(damaged.find("FRAME", damaged.size() / 2), 5, "FRAXE");
    ASSERT_TRUE(WriteFileBytes(path, damaged));
    ASSERT_TRUE(WrittenLater(path));
    EXPECT_FALSE(Y4mReader::Open(Utf8(path)));

    // The same length again, one frame fewer and one frame header longer by as much: the
    // frames are where the headers say.
    std::string withParameters = TinyFrames(998);
    withParameters.replace(withParameters.rfind("FRAME\n"), 6, "FRAME Ixyzwv\n");
    ASSERT_EQ(withParameters.size(), damaged.size());
    ASSERT_TRUE(WriteFileBytes(path, withParameters));
    ASSERT_TRUE(WrittenLater(path));
    auto reread = Y4mReader::Open(Utf8(path));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->FrameCount(), 998);
}

// Sets a file's last write time, as a program that rewrites a file and dates it back does.
bool SetWrittenTime(const std::wstring& path, const FILETIME& written) {
    const win32::UniqueHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
    return file.Valid() && SetFileTime(file.Get(), nullptr, nullptr, &written) != FALSE;
}

bool GetWrittenTime(const std::wstring& path, FILETIME& written) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    written = data.ftLastWriteTime;
    return true;
}

// Three 1 x 1 grey frames of the given levels; the frame header of frame `longHeader` carries
// a parameter, which moves the frames after it by as many bytes.
std::string ThreeGreyFrames(const uint8_t (&levels)[3], int longHeader) {
    std::string bytes = "YUV4MPEG2 W1 H1 F25:1 Cmono XCOLORRANGE=FULL\n";
    for (int i = 0; i < 3; ++i) {
        bytes += i == longHeader ? "FRAME Ixy\n" : "FRAME\n";
        bytes.push_back(static_cast<char>(levels[i]));
    }
    return bytes;
}

// A clip rewritten in place at the same length and dated back keeps its index's key; the
// frames are still read where the file has them now, and a frame that is not where the index
// made anew has it fails the read instead of giving bytes of another frame.
TEST(Y4mReaderIndex, AClipRewrittenAndDatedBackIsReadAsItIsNow) {
    TempFolder folder;
    const std::wstring path = folder / L"clip.y4m";
    const std::string before = ThreeGreyFrames({40, 50, 60}, 0);
    const std::string after = ThreeGreyFrames({100, 110, 120}, 2);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_TRUE(WriteFileBytes(path, before));
    FILETIME written{};
    ASSERT_TRUE(GetWrittenTime(path, written));
    ASSERT_TRUE(Y4mReader::Open(Utf8(path)));

    ASSERT_TRUE(WriteFileBytes(path, after));
    ASSERT_TRUE(SetWrittenTime(path, written));
    auto reader = Y4mReader::Open(Utf8(path));
    ASSERT_TRUE(reader);
    BgraImage image;
    ASSERT_TRUE(reader->ReadFrame(0, image));
    EXPECT_TRUE(PixelNear(image, 0, 0, 100, 100, 100, 0));
    ASSERT_TRUE(reader->ReadFrame(2, image));
    EXPECT_TRUE(PixelNear(image, 0, 0, 120, 120, 120, 0));

    reader.reset();

    // Rewritten again with the second frame header damaged: the frame before it still reads,
    // the index made anew for that frame finds the damage, and the read fails.
    std::string damaged = after;
    damaged.replace(damaged.find("FRAME", damaged.find("FRAME") + 1), 5, "FRAXE");
    ASSERT_TRUE(WriteFileBytes(path, damaged));
    ASSERT_TRUE(SetWrittenTime(path, written));
    reader = Y4mReader::Open(Utf8(path));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->ReadFrame(0, image));
    EXPECT_TRUE(PixelNear(image, 0, 0, 100, 100, 100, 0));
    EXPECT_FALSE(reader->ReadFrame(1, image));
}

}  // namespace
