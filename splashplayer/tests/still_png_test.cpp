// Cutting a frame file down to its still picture: which chunks stay, and which files are refused.
#include "CostlyPngFrames.h"
#include "StillPng.h"
#include "testing/CaseName.h"
#include "testing/PngFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using splash::KeepStillPng;
using testing_support::PngChunk;

namespace {

// The eight PNG signature bytes, with their length given explicitly.
const std::string kSignature("\x89PNG\r\n\x1A\n", 8);

// The five bytes after the size are depth 8, colour type 6, and compression, filter and interlace
// 0.
std::string Header(uint32_t width, uint32_t height) {
    std::string data;
    for (uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<char>(value >> shift));
    }
    return data + std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
}

// Every test file is built from all its chunks, and the expected output from the kept ones alone.
struct Chunk {
    const char* type;
    std::string data;
    bool kept;  // in the cut-down PNG
};

struct StillCase {
    const char* name;
    std::vector<Chunk> chunks;  // after the signature
    bool accepted;
};

// "pixels" is not a zlib stream, so accepted cases show that KeepStillPng keeps data chunks
// without inflating them.
const Chunk kHeader{"IHDR", Header(4, 4), true};
const Chunk kData{"IDAT", "pixels", true};
const Chunk kEnd{"IEND", "", true};

Chunk Dropped(const char* type, std::string data = "text") { return Chunk{type, std::move(data), false}; }
Chunk Kept(const char* type, std::string data) { return Chunk{type, std::move(data), true}; }

// IHDR, PLTE, tRNS, gAMA, cHRM, sRGB, sBIT, IDAT and IEND stay. Text, private, animation, profile
// and other chunks go. A kept type is still dropped when it is oversized, as a 5000-byte gAMA is,
// or repeated, as a second IHDR is, and that IHDR's 9000 x 9000 is never checked. A file is
// refused with no IDAT, no IEND, IHDR not first, or a first IHDR above the 4096 side bound.
std::vector<StillCase> Cases() {
    return {
        {"PictureAlone", {kHeader, kData, kEnd}, true},
        {"PaletteTransparencyAndSplitData",
         {kHeader, Kept("PLTE", std::string(48, 'p')), Kept("tRNS", "tt"), kData, kData, kData, kEnd},
         true},
        {"SmallColourChunks",
         {kHeader, Kept("gAMA", "gggg"), Kept("cHRM", std::string(32, 'c')), Kept("sRGB", "s"), Kept("sBIT", "bbb"),
          kData, kEnd},
         true},
        {"TextAndPrivateChunksLeftOut",
         {kHeader, Dropped("tEXt"), Dropped("zTXt"), Dropped("iTXt"), Dropped("prVt"), kData, Dropped("tIME"), kEnd},
         true},
        {"AnimationLeftOut",
         {kHeader, Dropped("acTL"), Dropped("fcTL"), kData, Dropped("fcTL"), Dropped("fdAT"), kEnd},
         true},
        {"ProfileAndOtherPicturesDataLeftOut",
         {kHeader, Dropped("iCCP"), Dropped("pHYs"), Dropped("bKGD"), Dropped("sPLT"), kData, kEnd},
         true},
        // What encoders write before the data: dropped chunks longer than 16 bytes, then data
        // longer than what was dropped, so the kept chunk is moved over the types behind it.
        {"EncoderChunksBeforeLongData",
         {kHeader, Kept("gAMA", "gggg"), Kept("cHRM", std::string(32, 'c')), Dropped("bKGD", "bbbbbb"),
          Dropped("pHYs", std::string(9, 'p')), Dropped("tIME", "ttttttt"),
          Dropped("tEXt", "date:create" + std::string(1, '\0') + "2026-12-17T21:10:00+00:00"),
          Kept("IDAT", std::string(300, 'd')), Dropped("tEXt"), kEnd},
         true},
        {"OversizedColourChunkLeftOut", {kHeader, Dropped("gAMA", std::string(5000, 'g')), kData, kEnd}, true},
        {"SecondHeaderLeftOut", {kHeader, Dropped("IHDR", Header(9000, 9000)), kData, kEnd}, true},
        {"NoData", {kHeader, Dropped("tEXt"), kEnd}, false},
        {"NoEnd", {kHeader, kData}, false},
        {"HeaderNotFirst", {Dropped("gAMA", "gggg"), kHeader, kData, kEnd}, false},
        {"HeaderAboveTheBound", {Chunk{"IHDR", Header(4097, 2), true}, kData, kEnd}, false},
    };
}

// With keptOnly false this gives the whole input file; with it true, the file expected after the
// cut.
std::string Bytes(const std::vector<Chunk>& chunks, bool keptOnly) {
    std::string png = kSignature;
    for (const Chunk& chunk : chunks) {
        if (!keptOnly || chunk.kept) png += PngChunk(chunk.type, chunk.data);
    }
    return png;
}

std::vector<uint8_t> Vector(const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

class StillPngTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillPngTest, KeepsOnlyWhatAStillPictureNeeds) {
    const StillCase& c = GetParam();
    std::vector<uint8_t> png = Vector(Bytes(c.chunks, false));
    // KeepStillPng rewrites the vector in place, so it is compared only when accepted, since a
    // refused file's bytes are not checked.
    ASSERT_EQ(KeepStillPng(png), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(png, Vector(Bytes(c.chunks, true)));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StillPngTest, ::testing::ValuesIn(Cases()), testing_support::NamedBy(&StillCase::name));

std::string PictureWith(const std::string& between) {
    return kSignature + PngChunk("IHDR", Header(4, 4)) + between + PngChunk("IDAT", "pixels") + PngChunk("IEND", "");
}

TEST(StillPngBounds, ChunksUpToTheBoundAreWalkedAndOneMoreIsRefused) {
    // The three chunks of the picture count toward the bound, so these fillers bring the total to
    // exactly kMaxPngChunks.
    const int fillers = static_cast<int>(splash::kMaxPngChunks) - 3;  // with IHDR, IDAT and IEND
    std::vector<uint8_t> atBound = Vector(PictureWith(splash_tests::ManyChunks("tEXt", fillers)));
    ASSERT_TRUE(KeepStillPng(atBound));
    // Every filler is tEXt, so all of them are dropped and the picture alone remains.
    EXPECT_EQ(atBound, Vector(PictureWith("")));
    std::vector<uint8_t> aboveBound = Vector(PictureWith(splash_tests::ManyChunks("tEXt", fillers + 1)));
    EXPECT_FALSE(KeepStillPng(aboveBound));
}

TEST(StillPngBounds, ChunkRunningPastTheEndIsRefused) {
    const std::string whole = PictureWith(PngChunk("tEXt", "a comment"));
    // IHDR takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of CRC. textStart is therefore
    // the first, most significant byte of the tEXt length.
    const size_t textStart = kSignature.size() + 25;  // after the signature and IHDR
    for (const uint8_t length : {uint8_t{0xFF}, uint8_t{0x7F}}) {
        std::string png = whole;
        // With the top byte set to 0x7F or 0xFF, the length runs about two gigabytes or more past
        // a file of a few dozen bytes.
        png[textStart] = static_cast<char>(length);  // a length of gigabytes
        std::vector<uint8_t> bytes = Vector(png);
        EXPECT_FALSE(KeepStillPng(bytes)) << int{length};
    }
    // The cuts drop the last CRC byte of IEND, all 12 bytes of the empty IEND chunk, and the file
    // in the middle of the tEXt type field.
    for (size_t cut : {whole.size() - 1, whole.size() - 12, textStart + 6}) {
        std::vector<uint8_t> bytes = Vector(whole.substr(0, cut));
        EXPECT_FALSE(KeepStillPng(bytes)) << "cut to " << cut;
    }
}

TEST(StillPngBounds, BytesAfterTheEndAreDropped) {
    // Bytes after IEND are not chunks, and the cut ends the file at IEND.
    std::vector<uint8_t> png = Vector(PictureWith("") + "trailing bytes after the end");
    ASSERT_TRUE(KeepStillPng(png));
    EXPECT_EQ(png, Vector(PictureWith("")));
}

// A frame whose text inflates to 256 MiB is cut to its picture from the bytes of the file alone.
TEST(StillPngBounds, InflatingTextIsLeftOutUnread) {
    const std::string picture = splash_tests::SolidFrame(64, 48, RGB(200, 120, 30));
    std::vector<uint8_t> png = Vector(splash_tests::WithChunksAfterHeader(
        picture, splash_tests::InflatingTextChunk("zTXt", uint64_t{256} << 20)));
    // The file is cut without inflating the zTXt, and the result is byte for byte the plain
    // picture.
    ASSERT_TRUE(KeepStillPng(png));
    EXPECT_EQ(png, Vector(picture));
}

}  // namespace
