#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "MediaSource.h"
#include "PixelMatchers.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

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

}  // namespace
