// The image data of a frame: how much the picture needs, and streams that inflate to more, to
// less or to something after their end.
#include "CostlyPngFrames.h"
#include "PngImageData.h"
#include "testing/CaseName.h"
#include "testing/PngFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

using splash::PngImageDataBytes;
using splash::PngImageDataFits;
using testing_support::PngChunk;

namespace {

// The eight PNG signature bytes, with their length given explicitly.
const std::string kSignature("\x89PNG\r\n\x1A\n", 8);

struct Picture {
    uint32_t width;
    uint32_t height;
    uint8_t bitDepth;
    uint8_t colourType;
    uint8_t interlace;
};

// Builds the 13 bytes of IHDR data: big-endian width and height, then bit depth, colour type,
// compression, filter and interlace. Compression and filter default to 0, the only methods PNG
// defines.
std::string HeaderChunk(const Picture& p, uint8_t compression = 0, uint8_t filter = 0) {
    std::string data;
    for (uint32_t value : {p.width, p.height}) {
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<char>(value >> shift));
    }
    data += {static_cast<char>(p.bitDepth), static_cast<char>(p.colourType), static_cast<char>(compression),
             static_cast<char>(filter), static_cast<char>(p.interlace)};
    return PngChunk("IHDR", data);
}

std::vector<uint8_t> Vector(const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

struct SizeCase {
    const char* name;
    Picture picture;
    std::optional<uint64_t> bytes;
};

// Without interlacing, each row needs one filter byte and then width times bits per pixel, rounded
// up to whole bytes. Rgba8 gives 4 x 32 bits = 16 bytes, so 4 rows of 17 make 68. GreyOneBit gives
// 9 bits, rounded up to 2. PaletteFourBits gives 20 bits, rounded up to 3. Interlaced pictures sum
// this over the seven passes, and a pass with no pixels adds no filter bytes. The refused cases
// are a depth not allowed for RGB, 16-bit palette, colour type 5 and interlace 2.
std::vector<SizeCase> SizeCases() {
    return {
        {"Rgba8", {4, 4, 8, 6, 0}, 4 * (1 + 16)},
        {"Rgb16", {3, 2, 16, 2, 0}, 2 * (1 + 18)},
        {"GreyOneBitRoundsUp", {9, 1, 1, 0, 0}, 1 + 2},
        {"PaletteFourBits", {5, 3, 4, 3, 0}, 3 * (1 + 3)},
        {"GreyAlpha16", {2, 2, 16, 4, 0}, 2 * (1 + 8)},
        {"Largest16BitRgba", {3840, 2160, 16, 6, 0}, uint64_t{2160} * (1 + 3840 * 8)},
        // Adam7 on 1 x 1: only the first pass holds a pixel.
        {"InterlacedOnePixel", {1, 1, 8, 6, 1}, 1 + 4},
        // 8 x 8 grey: passes of 1x1, 1x1, 2x1, 2x2, 4x2, 4x4, 8x4 pixels.
        {"InterlacedEightSquare", {8, 8, 8, 0, 1}, 2 + 2 + 3 + 2 * 3 + 2 * 5 + 4 * 5 + 4 * 9},
        // 3 x 2 one-bit grey: passes 1 (1x1), 3 (1x0: none), 4 (1x1), 5 (2x0: none), 6 (1x1), 7 (3x1).
        {"InterlacedWithEmptyPasses", {3, 2, 1, 0, 1}, 2 + 2 + 2 + 2},
        {"DepthNotForRgb", {4, 4, 4, 2, 0}, std::nullopt},
        {"SixteenBitPalette", {4, 4, 16, 3, 0}, std::nullopt},
        {"UnknownColourType", {4, 4, 8, 5, 0}, std::nullopt},
        {"UnknownInterlace", {4, 4, 8, 6, 2}, std::nullopt},
    };
}

class ImageDataBytesTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageDataBytesTest, IsWhatThePictureNeeds) {
    const SizeCase& c = GetParam();
    // Only the signature and header are given, so the size comes from IHDR alone with no data
    // chunks.
    EXPECT_EQ(PngImageDataBytes(Vector(kSignature + HeaderChunk(c.picture))), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Headers, ImageDataBytesTest, ::testing::ValuesIn(SizeCases()),
                         testing_support::NamedBy(&SizeCase::name));

TEST(ImageDataBytes, UnknownCompressionOrFilterMethodIsRefused) {
    const Picture picture{4, 4, 8, 6, 0};
    // A compression or filter method of 1 is refused even though the rest of the header is valid.
    EXPECT_FALSE(PngImageDataBytes(Vector(kSignature + HeaderChunk(picture, 1, 0))));
    EXPECT_FALSE(PngImageDataBytes(Vector(kSignature + HeaderChunk(picture, 0, 1))));
}

// Level 9 zlib compression. compressBound gives room for the worst case, and the string is then
// cut to the size compress2 reports.
std::string Zlib(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A 4 x 4 RGBA picture needs 68 bytes of data.
const Picture kPicture{4, 4, 8, 6, 0};
// 68 zeros are 4 rows of filter byte 0 plus 16 zero pixel bytes each, exactly what kPicture needs.
const std::string kExact = Zlib(std::string(68, '\0'));

// Each string becomes its own IDAT chunk, and between goes only before the second one. The file
// always ends with an empty IEND.
std::string Png(const std::vector<std::string>& data, const std::string& between = "") {
    std::string png = kSignature + HeaderChunk(kPicture);
    for (size_t i = 0; i < data.size(); ++i) png += (i == 1 ? between : "") + PngChunk("IDAT", data[i]);
    return png + PngChunk("IEND", "");
}

// Puts each byte of the stream in its own chunk, so the stream must be read across chunk borders.
std::vector<std::string> Bytewise(const std::string& stream) {
    std::vector<std::string> pieces;
    for (char c : stream) pieces.emplace_back(1, c);
    return pieces;
}

// A zlib stream ends with its Adler-32 checksum, so flipping the low bit of the last byte makes a
// checksum that does not match.
std::string WithLastByteChanged(std::string stream) {
    stream.back() = static_cast<char>(stream.back() ^ 1);
    return stream;
}

struct DataCase {
    const char* name;
    std::string png;
    bool fits;
};

// Only a stream that inflates to exactly 68 bytes and ends with a valid checksum fits. An empty
// IDAT after the stream's end adds nothing and is accepted, but any byte after the end, in the
// same chunk or in a later one, is refused. So are 67 or 69 bytes, a cut stream, no data and bytes
// that are not zlib.
std::vector<DataCase> DataCases() {
    return {
        {"Exact", Png({kExact}), true},
        {"ExactCutIntoOneByteChunks", Png(Bytewise(kExact)), true},
        {"EmptyChunkAfterTheEnd", Png({kExact, ""}), true},
        {"OneByteMore", Png({Zlib(std::string(69, '\0'))}), false},
        {"OneByteLess", Png({Zlib(std::string(67, '\0'))}), false},
        {"InflatingToAGibibyte", Png({splash_tests::ZlibOfZeros(uint64_t{1} << 30)}), false},
        {"ByteAfterTheEndInTheChunk", Png({kExact + "x"}), false},
        {"ChunkAfterTheEnd", Png({kExact, "x"}), false},
        {"StreamCut", Png({kExact.substr(0, kExact.size() - 1)}), false},
        {"BadChecksum", Png({WithLastByteChanged(kExact)}), false},
        {"NoData", Png({}), false},
        {"NotZlib", Png({"pixels"}), false},
    };
}

class ImageDataFitsTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(ImageDataFitsTest, OnlyAStreamOfExactlyThePictureFits) {
    EXPECT_EQ(PngImageDataFits(Vector(GetParam().png)), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Streams, ImageDataFitsTest, ::testing::ValuesIn(DataCases()),
                         testing_support::NamedBy(&DataCase::name));

TEST(ImageDataFits, InterlacedPictureFitsItsSevenPasses) {
    const Picture interlaced{8, 8, 8, 0, 1};
    const std::string header = kSignature + HeaderChunk(interlaced);
    const std::string end = PngChunk("IEND", "");
    // 79 is the sum of the seven passes of 8 x 8 grey: 2 + 2 + 3 + 2 x 3 + 2 x 5 + 4 x 5 + 4 x 9.
    // The 72-byte stream falls short of it and is refused.
    EXPECT_TRUE(PngImageDataFits(Vector(header + PngChunk("IDAT", Zlib(std::string(79, '\0'))) + end)));
    EXPECT_FALSE(PngImageDataFits(Vector(header + PngChunk("IDAT", Zlib(std::string(72, '\0'))) + end)));
}

}  // namespace
