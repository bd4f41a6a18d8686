#include "CostlyPngFrames.h"

#include "testing/PngFixture.h"
#include "win32/ByteOrder.h"

#include <algorithm>
#include <utility>

namespace splash_tests {

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkFrameBytes = 12;  // length, type and CRC around the data
constexpr size_t kHeaderChunkEnd = kSignatureBytes + kChunkFrameBytes + 13;

void AppendBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// Deflate's bit order: values from their lowest bit, Huffman codes from their highest.
class BitWriter {
public:
    void PutBits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
    }
    void PutCode(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    std::string Finish() {
        if (used_ > 0) out_.push_back(static_cast<char>(pending_));
        pending_ = 0;
        used_ = 0;
        return std::move(out_);
    }

private:
    void PutBit(uint32_t bit) {
        pending_ |= bit << used_;
        if (++used_ == 8) {
            out_.push_back(static_cast<char>(pending_));
            pending_ = 0;
            used_ = 0;
        }
    }
    std::string out_;
    uint32_t pending_ = 0;
    int used_ = 0;
};

}  // namespace

std::string ZlibOfZeros(uint64_t count) {
    // One block of the fixed codes: a literal zero, then copies of 258 bytes at distance 1 (13
    // bits each), then the remainder as literals.
    constexpr uint32_t kLiteralZero = 0x30;     // 8 bits
    constexpr uint32_t kLength258 = 0xC5;       // 8 bits, no extra bits
    constexpr uint32_t kDistanceOne = 0;        // 5 bits, no extra bits
    constexpr uint32_t kEndOfBlock = 0;         // 7 bits
    BitWriter bits;
    bits.PutBits(1, 1);  // final block
    bits.PutBits(1, 2);  // fixed codes
    uint64_t left = count;
    if (left > 0) {
        bits.PutCode(kLiteralZero, 8);
        --left;
    }
    for (; left >= 258; left -= 258) {
        bits.PutCode(kLength258, 8);
        bits.PutCode(kDistanceOne, 5);
    }
    for (; left > 0; --left) bits.PutCode(kLiteralZero, 8);
    bits.PutCode(kEndOfBlock, 7);

    std::string stream{'\x78', '\x01'};
    stream += bits.Finish();
    // Adler-32 of zeros: the sum stays 1, the sum of sums is the count.
    AppendBig32(stream, static_cast<uint32_t>(count % 65521) << 16 | 1u);
    return stream;
}

std::string WithChunksAfterHeader(const std::string& png, const std::string& chunks) {
    if (png.size() < kHeaderChunkEnd) return {};
    return png.substr(0, kHeaderChunkEnd) + chunks + png.substr(kHeaderChunkEnd);
}

std::string WithDataSplit(const std::string& png, size_t pieceBytes) {
    if (png.size() < kHeaderChunkEnd + kChunkFrameBytes || pieceBytes == 0) return {};
    const size_t dataLength = win32::ReadBigEndian32(reinterpret_cast<const uint8_t*>(png.data()) + kHeaderChunkEnd);
    const size_t dataStart = kHeaderChunkEnd + 8;
    const size_t dataEnd = dataStart + dataLength;
    if (png.compare(kHeaderChunkEnd + 4, 4, "IDAT") != 0 || dataEnd + 4 > png.size()) return {};
    std::string out = png.substr(0, kHeaderChunkEnd);
    for (size_t at = dataStart; at < dataEnd; at += pieceBytes) {
        out += testing_support::PngChunk("IDAT", png.substr(at, std::min(pieceBytes, dataEnd - at)));
    }
    return out + png.substr(dataEnd + 4);
}

std::string InflatingTextChunk(const char* type, uint64_t inflatedBytes) {
    std::string data("Comment", 7);
    data.push_back('\0');
    // zTXt: compression method; iTXt: compressed flag, method, empty language and translation.
    data += std::string(type) == "iTXt" ? std::string("\x01\x00\x00\x00", 4) : std::string(1, '\0');
    return testing_support::PngChunk(type, data + ZlibOfZeros(inflatedBytes));
}

std::string ManyChunks(const char* type, int count) {
    std::string chunks;
    for (int i = 0; i < count; ++i) {
        chunks += testing_support::PngChunk(type, std::string("Note", 4) + '\0' + "entry " + std::to_string(i));
    }
    return chunks;
}

std::string GreyFrameWithData(uint32_t width, uint32_t height, const std::string& zlibData) {
    std::string header;
    AppendBig32(header, width);
    AppendBig32(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, not interlaced
    return std::string("\x89PNG\r\n\x1A\n", 8) + testing_support::PngChunk("IHDR", header) +
           testing_support::PngChunk("IDAT", zlibData) + testing_support::PngChunk("IEND", "");
}

std::string SolidFrame(int width, int height, COLORREF colour) {
    return testing_support::SolidPngBytes(width, height, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace splash_tests
