#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <cstdlib>
#include <vector>

#include "MediaFixtures.h"
#include "MediaSource.h"
#include "PictureStructure.h"
#include "PixelMatchers.h"
#include "testing/JpegFixture.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"
#include "win32/UniqueHandle.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::GreyJpegOfEmptyScans;
using testing_support::JpegCoding;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Compiled by the shared test support library with the rest of stb_image_write.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int length, int* outLength, int quality);

namespace {

struct PictureCase {
    const char* kind;
    const char* codec;
    int tolerance;  // JPEG is lossy
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.kind; }

class PictureKinds : public ::testing::TestWithParam<PictureCase> {};

// The extension is deliberately wrong: the reader goes by the file's content.
TEST_P(PictureKinds, OneFrameWithoutDuration) {
    const PictureCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder / L"picture.y4m";
    ASSERT_TRUE(WriteFileBytes(path, SolidPicture(c.kind, 16, 9, 200, 40, 90)));
    auto media = OpenMedia(Utf8(path));
    ASSERT_TRUE(media);
    const MediaInfo& info = media->Info();
    EXPECT_TRUE(info.hasVideo);
    EXPECT_FALSE(info.hasAudio);
    EXPECT_EQ(info.videoCodec, c.codec);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 9);
    EXPECT_EQ(info.durationMs, 0);
    EXPECT_EQ(info.frameRate, 0);
    for (const double timeMs : {0.0, 12345.0}) {
        BgraImage frame;
        ASSERT_TRUE(media->FrameAt(timeMs, frame));
        ASSERT_EQ(frame.width, 16);
        ASSERT_EQ(frame.height, 9);
        EXPECT_TRUE(PixelNear(frame, 15, 8, 200, 40, 90, c.tolerance));
        EXPECT_EQ(frame.At(15, 8)[3], 255);  // opaque
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureKinds,
                         ::testing::Values(PictureCase{"png", "png", 0}, PictureCase{"bmp", "bmp", 0},
                                           PictureCase{"jpeg", "mjpeg", 6}),
    testing_support::NamedBy(&PictureCase::kind));

TEST(PictureReader, KeepsAlpha) {
    TempFolder folder;
    const std::wstring path = folder / L"half.png";
    ASSERT_TRUE(WriteFileBytes(path, SolidPicture("png", 2, 2, 10, 20, 30, 128)));
    auto media = OpenMedia(Utf8(path));
    ASSERT_TRUE(media);
    BgraImage frame;
    ASSERT_TRUE(media->FrameAt(0, frame));
    const uint8_t* p = frame.At(1, 1);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    EXPECT_EQ(p[3], 128);
}

struct WavCase {
    int channels, rate, bits;
    uint32_t dataBytes;
    bool extraChunk;
    const char* codec;
    int64_t durationMs;
};

void PrintTo(const WavCase& c, std::ostream* out) {
    *out << c.channels << " ch " << c.rate << " Hz " << c.bits << " bit " << c.dataBytes << " bytes";
}

class WavFormats : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, SoundInformation) {
    const WavCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder / L"music.wav";
    ASSERT_TRUE(WriteFileBytes(path, Wav(c.channels, c.rate, c.bits, c.dataBytes, c.extraChunk)));
    auto media = OpenMedia(Utf8(path));
    ASSERT_TRUE(media);
    const MediaInfo& info = media->Info();
    EXPECT_TRUE(info.hasAudio);
    EXPECT_FALSE(info.hasVideo);
    EXPECT_EQ(info.audioCodec, c.codec);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.audioBitrate, c.channels * c.rate * c.bits);
    EXPECT_EQ(info.durationMs, c.durationMs);
    BgraImage frame;
    EXPECT_FALSE(media->FrameAt(0, frame));
}

INSTANTIATE_TEST_SUITE_P(Sounds, WavFormats,
                         ::testing::Values(WavCase{2, 44100, 16, 176400, false, "pcm_s16le", 1000},
                                           WavCase{1, 8000, 8, 4000, true, "pcm_u8", 500},
                                           WavCase{2, 48000, 24, 28800, true, "pcm_s24le", 100},
                                           WavCase{1, 22050, 16, 0, false, "pcm_s16le", 0}),
    testing_support::NamedBy([](const WavCase& c) {
        return std::string(c.codec) + " " + std::to_string(c.channels) + "ch " + std::to_string(c.rate) +
               (c.extraChunk ? " extra chunk" : "");
    }));

TEST(OpenMedia, RefusesWhatItCannotRead) {
    TempFolder folder;
    std::string noFormat = Wav(1, 8000, 16, 16);
    noFormat.replace(12, 4, "junk");  // the format chunk's name: the data chunk comes first now
    const std::string files[] = {"", "plain text, not a medium", noFormat,
                                 SolidPicture("png", 4, 4, 1, 2, 3).substr(0, 40)};
    for (const std::string& bytes : files) {
        const std::wstring path = folder / L"file.bin";
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        // A picture is opened by its header and decoded when first shown: one cut off after
        // its header opens, but gives no frame.
        const auto source = OpenMedia(Utf8(path));
        BgraImage frame;
        EXPECT_TRUE(!source || !source->FrameAt(0, frame)) << bytes.size() << " bytes";
    }
    EXPECT_FALSE(OpenMedia(Utf8(folder / L"missing.png")));
}

TEST(OpenMedia, ReadsUtf8Paths) {
    TempFolder folder;
    const std::wstring path = folder / L"\u80CC\u666F \u00E9.png";
    ASSERT_TRUE(WriteFileBytes(path, SolidPicture("png", 3, 2, 0, 0, 0)));
    auto media = OpenMedia(Utf8(path));
    ASSERT_TRUE(media);
    EXPECT_EQ(media->Info().width, 3);
}

// The most memory this process has had committed so far.
size_t PeakCommit() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return counters.PeakPagefileUsage;
}

// Opens the picture and asks for its frame; true when a frame came.
bool Shown(const std::wstring& path, bool& opened) {
    const auto media = OpenMedia(Utf8(path));
    opened = media != nullptr;
    BgraImage frame;
    return media && media->FrameAt(0, frame);
}

struct CutCase {
    const char* name;
    const char* kind;
    size_t cutBytes;  // taken off the end; 0 cuts the picture in half
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class CutPicture : public ::testing::TestWithParam<CutCase> {};

// A picture whose data end before its pixels do is unreadable: refused when opened, not
// shown with the missing pixels made up.
TEST_P(CutPicture, IsRefused) {
    const CutCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder / L"picture.bin";
    const std::string whole = SolidPicture(c.kind, 96, 64, 200, 40, 90);
    bool opened = false;
    ASSERT_TRUE(WriteFileBytes(path, whole));
    ASSERT_TRUE(Shown(path, opened));
    const size_t kept = c.cutBytes == 0 ? whole.size() / 2 : whole.size() - c.cutBytes;
    ASSERT_TRUE(WriteFileBytes(path, whole.substr(0, kept)));
    EXPECT_FALSE(Shown(path, opened));
    EXPECT_FALSE(opened);
}

INSTANTIATE_TEST_SUITE_P(Pictures, CutPicture,
                         ::testing::Values(CutCase{"PngHalf", "png", 0}, CutCase{"PngWithoutItsEndChunk", "png", 12},
                                           CutCase{"BmpHalf", "bmp", 0}, CutCase{"BmpLastByteMissing", "bmp", 1},
                                           CutCase{"JpegHalf", "jpeg", 0},
                                           CutCase{"JpegWithoutItsEndMarker", "jpeg", 2}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A handle on the file as another program of the user would hold it.
win32::UniqueHandle OtherProgramsHandle(const std::wstring& path, DWORD access) {
    return win32::UniqueHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The picture is checked and then decoded from the file; a program that may write it could
// put other bytes (say a Huffman table of 2,040 codes) under the decoder in between. So a
// picture is read only while no other program can write it; other readers do no harm.
TEST(PictureReader, IsReadOnlyWhileNoOtherProgramCanWriteIt) {
    TempFolder folder;
    const std::wstring path = folder / L"picture.jpg";
    ASSERT_TRUE(WriteFileBytes(path, SolidPicture("jpeg", 16, 16, 200, 40, 90)));
    bool opened = false;
    {
        const win32::UniqueHandle writer = OtherProgramsHandle(path, GENERIC_WRITE);
        ASSERT_TRUE(writer);
        EXPECT_FALSE(Shown(path, opened));
        EXPECT_FALSE(opened);
    }
    {
        const win32::UniqueHandle reader = OtherProgramsHandle(path, GENERIC_READ);
        ASSERT_TRUE(reader);
        EXPECT_TRUE(Shown(path, opened));
    }
    EXPECT_TRUE(Shown(path, opened));
}

struct ScanCase {
    const char* name;
    int width;
    int height;
    JpegCoding coding;
    int components;
    int scans;
    bool opens;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class JpegScans : public ::testing::TestWithParam<ScanCase> {};

// Every scan of a JPEG is decoded over the whole picture, so its number of scans, not the
// file's size, sets what the decode costs: a picture of more scans than any picture needs, or
// of more scans than its pixels allow, is refused when opened, like a damaged one, before
// anything is decoded. Up to the limit it shows. A baseline picture codes each component in
// one scan, so it has no more scans than components.
TEST_P(JpegScans, PastTheLimitAreRefusedWhenOpened) {
    const ScanCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder / L"picture.jpg";
    ASSERT_TRUE(WriteFileBytes(path, GreyJpegOfEmptyScans(c.width, c.height, c.scans, c.coding, c.components)));
    const auto media = OpenMedia(Utf8(path));
    ASSERT_EQ(media != nullptr, c.opens);
    // The largest pictures are only opened: decoding them is what the limit bounds.
    if (!media || c.width * c.height > 40 * 24) return;
    BgraImage frame;
    ASSERT_TRUE(media->FrameAt(0, frame));
    EXPECT_TRUE(PixelNear(frame, 39, 23, 128, 128, 128, 0));
}

constexpr JpegCoding kProgressive = JpegCoding::Progressive;
constexpr JpegCoding kBaseline = JpegCoding::Baseline;

INSTANTIATE_TEST_SUITE_P(
    Pictures, JpegScans,
    ::testing::Values(ScanCase{"ProgressiveOfSixScans", 40, 24, kProgressive, 1, 6, true},
                      ScanCase{"ProgressiveAtTheLimit", 40, 24, kProgressive, 1, kMaxJpegScans, true},
                      ScanCase{"ProgressiveOneScanPastTheLimit", 40, 24, kProgressive, 1, kMaxJpegScans + 1, false},
                      ScanCase{"ProgressiveOfAHundredThousandScans", 40, 24, kProgressive, 1, 100000, false},
                      ScanCase{"ProgressiveColourAtTheLimit", 40, 24, kProgressive, 3, kMaxJpegScans, true},
                      ScanCase{"BaselineOfOneScan", 40, 24, kBaseline, 1, 1, true},
                      ScanCase{"BaselineOfTwoScansOfItsOneComponent", 40, 24, kBaseline, 1, 2, false},
                      ScanCase{"BaselineColourOfAScanAComponent", 40, 24, kBaseline, 3, 3, true},
                      ScanCase{"BaselineColourOfFourScans", 40, 24, kBaseline, 3, 4, false},
                      ScanCase{"BaselineOneScanPastTheLimit", 40, 24, kBaseline, 1, kMaxJpegScans + 1, false},
                      // A large picture may have fewer scans: they are counted against its pixels.
                      ScanCase{"Largest64Scans", 8192, 8192, kProgressive, 1, 64, true},
                      ScanCase{"Largest65Scans", 8192, 8192, kProgressive, 1, 65, false},
                      ScanCase{"Largest2000Scans", 8192, 8192, kProgressive, 1, 2000, false},
                      ScanCase{"Half128Scans", 8192, 4096, kProgressive, 1, 128, true},
                      ScanCase{"Half129Scans", 4096, 8192, kProgressive, 1, 129, false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

class PngChunkLength : public ::testing::TestWithParam<uint32_t> {};

// A 16 x 8 PNG whose image data chunk claims far more bytes than the file holds is refused
// before anything of that size is allocated.
TEST_P(PngChunkLength, PastTheFileEndIsRefusedBeforeAllocating) {
    TempFolder folder;
    const std::wstring path = folder / L"picture.png";
    std::string png = SolidPicture("png", 16, 8, 10, 20, 30);
    const size_t data = png.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (int i = 0; i < 4; ++i) png[data - 4 + i] = static_cast<char>((GetParam() >> (24 - 8 * i)) & 0xFF);
    ASSERT_TRUE(WriteFileBytes(path, png));
    const size_t before = PeakCommit();
    bool opened = true;
    EXPECT_FALSE(Shown(path, opened));
    EXPECT_FALSE(opened);
    EXPECT_LT(PeakCommit() - before, size_t{16} << 20);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngChunkLength, ::testing::Values(0x7FFFFFF0u, 0x40000000u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Length" + std::to_string(info.param);
                         });

// Compressed data that unpack to far more than the picture's pixels need make the decoder fail
// once it holds more than a small multiple of the pixels, instead of taking all it is given.
TEST(PictureReader, DataUnpackingFarPastThePixelsAreRefused) {
    TempFolder folder;
    const std::wstring path = folder / L"picture.png";
    std::vector<unsigned char> zeros(size_t{32} << 20);
    int length = 0;
    unsigned char* packed = stbi_zlib_compress(zeros.data(), static_cast<int>(zeros.size()), &length, 5);
    ASSERT_NE(packed, nullptr);
    const std::string stream(reinterpret_cast<const char*>(packed), static_cast<size_t>(length));
    std::free(packed);
    std::vector<unsigned char>().swap(zeros);
    ASSERT_TRUE(WriteFileBytes(path, PngWithImageData(16, 8, stream)));
    const size_t before = PeakCommit();
    bool opened = false;
    EXPECT_FALSE(Shown(path, opened));
    EXPECT_LT(PeakCommit() - before, size_t{8} << 20);
    // The same picture with just its pixels' data shows.
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += std::string(1, '\0') + std::string(16 * 4, '\x7F');
    packed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(rows.data()), static_cast<int>(rows.size()), &length, 5);
    ASSERT_NE(packed, nullptr);
    const std::string fitting(reinterpret_cast<const char*>(packed), static_cast<size_t>(length));
    std::free(packed);
    ASSERT_TRUE(WriteFileBytes(path, PngWithImageData(16, 8, fitting)));
    EXPECT_TRUE(Shown(path, opened));
}

}  // namespace
