/*
 * Checks ReadPngFrameSize, which gives a width and height only for bytes that start with the PNG
 * signature and a 13-byte IHDR as the first chunk, whose size is not zero and stays within the
 * bound. Cut input, a null pointer, other formats, an altered signature and oversized pictures all
 * give nothing. The cases place the bound at a side of at most 4096 and at most 3840 x 2160 =
 * 8294400 pixels: 4096 x 2025 is exactly 8294400 and opens, while 4096 x 2026 (8298496) and 3841 x
 * 2160 (8296560) are refused.
 */
#include "PngFrameHeader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using splash::PngFrameSize;
using splash::ReadPngFrameSize;

namespace {

// Writes the most significant byte first, as PNG stores numbers: 4096 becomes 00 00 10 00.
void PutBig32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The first bytes of a PNG file: signature, IHDR length and type, width and height.
std::vector<uint8_t> PngStart(uint32_t width, uint32_t height) {
    // Eight signature bytes, then the length 13 in big-endian order at 8 to 11 and the type at 12
    // to 15; width at 16 and height at 20 make 24 bytes, the least a reader needs.
    std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    bytes.resize(24);
    PutBig32(bytes, 16, width);
    PutBig32(bytes, 20, height);
    return bytes;
}

// Takes the vector by value, so the case alters a copy and the unaltered start stays usable.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<uint8_t> CutTo(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<PngFrameSize> size;
};

// The start of an enhanced metafile: record type 1, record size, bounds and frame, " EMF".
std::vector<uint8_t> MetafileStart() {
    // A metafile start has no PNG signature, so the reader must refuse it even though its bytes
    // are a valid header of another format.
    std::vector<uint8_t> bytes(44, 0);
    bytes[0] = 1;
    bytes[4] = 108;
    bytes[40] = ' ', bytes[41] = 'E', bytes[42] = 'M', bytes[43] = 'F';
    return bytes;
}

// "BM" and a 40-byte info header size at offset 14 make the start of a Windows bitmap.
std::vector<uint8_t> BitmapStart() {
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = 'B', bytes[1] = 'M', bytes[14] = 40;
    return bytes;
}

// 0x80000010 is negative when read as a signed 32-bit value, so the reader must refuse it rather
// than let the sign slip through the bound checks.
std::vector<HeaderCase> Cases() {
    return {
        {"SmallFrame", PngStart(64, 48), PngFrameSize{64, 48}},
        {"OnePixel", PngStart(1, 1), PngFrameSize{1, 1}},
        {"FullUhdScreen", PngStart(3840, 2160), PngFrameSize{3840, 2160}},
        {"PortraitUhdScreen", PngStart(2160, 3840), PngFrameSize{2160, 3840}},
        {"LongestSideAtThePixelBound", PngStart(4096, 2025), PngFrameSize{4096, 2025}},
        {"LongerFileAfterTheHeader", [] { auto b = PngStart(30, 20); b.resize(200, 7); return b; }(),
         PngFrameSize{30, 20}},
        {"OneRowAboveThePixelBound", PngStart(4096, 2026), std::nullopt},
        {"OneColumnWiderThanUhd", PngStart(3841, 2160), std::nullopt},
        {"SquareOfTheLongestSide", PngStart(4096, 4096), std::nullopt},
        {"WiderThanTheBound", PngStart(4097, 1), std::nullopt},
        {"TallerThanTheBound", PngStart(1, 4097), std::nullopt},
        {"SixteenThousandSquare", PngStart(16000, 16000), std::nullopt},
        {"ZeroWidth", PngStart(0, 10), std::nullopt},
        {"ZeroHeight", PngStart(10, 0), std::nullopt},
        {"WidthBeyondSignedRange", PngStart(0x80000010u, 10), std::nullopt},
        {"CutInTheHeight", CutTo(PngStart(64, 48), 23), std::nullopt},
        {"OnlyTheSignature", CutTo(PngStart(64, 48), 8), std::nullopt},
        {"Empty", {}, std::nullopt},
        {"SignatureAltered", With(PngStart(64, 48), 7, 0), std::nullopt},
        {"HeaderChunkLengthNotThirteen", With(PngStart(64, 48), 11, 14), std::nullopt},
        {"FirstChunkNotTheHeader", With(PngStart(64, 48), 13, 'D'), std::nullopt},
        {"Metafile", MetafileStart(), std::nullopt},
        {"Bitmap", BitmapStart(), std::nullopt},
    };
}

class PngFrameHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PngFrameHeaderTest, GivesTheSizeOnlyOfAPngWithinTheBound) {
    const HeaderCase& c = GetParam();
    const std::optional<PngFrameSize> size = ReadPngFrameSize(c.bytes.data(), c.bytes.size());
    // Asserting on presence first keeps the dereference of both optionals below from running on an
    // empty one.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
        EXPECT_EQ(size->width, c.size->width);
        EXPECT_EQ(size->height, c.size->height);
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, PngFrameHeaderTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(PngFrameHeaderInput, ReadsOnlyTheBytesItIsGiven) {
    const std::vector<uint8_t> bytes = PngStart(64, 48);
    // The vector holds all 24 bytes, but only the 20 passed may be read, and 20 stops before the
    // height, so the result is empty.
    EXPECT_FALSE(ReadPngFrameSize(bytes.data(), 20));
    EXPECT_FALSE(ReadPngFrameSize(nullptr, 24));
}

}  // namespace
