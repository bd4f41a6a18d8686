#include "PngImageData.h"

#include "PngFrameHeader.h"

#include "win32/ByteOrder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace splash {

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkFrameBytes = 12;  // length, type and CRC around a chunk's data
constexpr size_t kHeaderFieldsAt = kSignatureBytes + 8 + 8;  // after the signature, IHDR's length, type, width, height
constexpr size_t kInflateStepBytes = size_t{64} << 10;

// Bits a pixel takes for a colour type and bit depth PNG defines; 0 for any other pair.
uint32_t BitsPerPixel(uint8_t colourType, uint8_t bitDepth) {
    const auto depthIn = [bitDepth](std::initializer_list<uint8_t> depths) {
        return std::find(depths.begin(), depths.end(), bitDepth) != depths.end();
    };
    switch (colourType) {
    case 0: return depthIn({1, 2, 4, 8, 16}) ? bitDepth : 0;      // grey
    case 2: return depthIn({8, 16}) ? 3u * bitDepth : 0;          // RGB
    case 3: return depthIn({1, 2, 4, 8}) ? bitDepth : 0;          // palette
    case 4: return depthIn({8, 16}) ? 2u * bitDepth : 0;          // grey and alpha
    case 6: return depthIn({8, 16}) ? 4u * bitDepth : 0;          // RGBA
    default: return 0;
    }
}

// The rows of a width x height picture, each a filter byte and its pixels; none when either is 0.
uint64_t RowBytes(uint64_t width, uint64_t height, uint32_t bitsPerPixel) {
    if (width == 0 || height == 0) return 0;
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// The seven passes of Adam7: first column and row, then the steps between them.
struct Pass {
    uint32_t x, y, xStep, yStep;
};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

uint64_t PassSide(uint32_t side, uint32_t start, uint32_t step) {
    return side > start ? (uint64_t{side} - start + step - 1) / step : 0;
}

class Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates `size` more bytes of the stream; false once the stream is bad, holds more than
    // `limit` bytes inflated, or has anything after its end.
    bool Feed(const uint8_t* data, uint32_t size, uint64_t limit) {
        if (!ok_) return false;
        if (ended_) return size == 0;
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = size;
        while (stream_.avail_in > 0) {
            // One byte past the limit is room enough to see the stream is longer.
            const uint64_t room = std::min<uint64_t>(scratch_.size(), limit + 1 - inflated_);
            stream_.next_out = scratch_.data();
            stream_.avail_out = static_cast<uInt>(room);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            inflated_ += room - stream_.avail_out;
            if (inflated_ > limit) return false;
            if (result == Z_STREAM_END) {
                ended_ = true;
                return stream_.avail_in == 0;
            }
            if (result != Z_OK) return false;
        }
        return true;
    }

    bool EndedAt(uint64_t size) const { return ok_ && ended_ && inflated_ == size; }

private:
    z_stream stream_{};
    bool ok_ = false;
    bool ended_ = false;
    uint64_t inflated_ = 0;
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(kInflateStepBytes);
};

}  // namespace

std::optional<uint64_t> PngImageDataBytes(const std::vector<uint8_t>& png) {
    const std::optional<PngFrameSize> frame = ReadPngFrameSize(png.data(), png.size());
    if (!frame || png.size() < kHeaderFieldsAt + 5) return std::nullopt;
    const uint8_t* fields = png.data() + kHeaderFieldsAt;
    const uint8_t bitDepth = fields[0], colourType = fields[1], compression = fields[2], filter = fields[3],
                  interlace = fields[4];
    const uint32_t bits = BitsPerPixel(colourType, bitDepth);
    if (bits == 0 || compression != 0 || filter != 0 || interlace > 1) return std::nullopt;
    if (interlace == 0) return RowBytes(frame->width, frame->height, bits);
    uint64_t total = 0;
    for (const Pass& pass : kAdam7) {
        total += RowBytes(PassSide(frame->width, pass.x, pass.xStep), PassSide(frame->height, pass.y, pass.yStep), bits);
    }
    return total;
}

bool PngImageDataFits(const std::vector<uint8_t>& png) {
    const std::optional<uint64_t> needed = PngImageDataBytes(png);
    if (!needed) return false;
    Inflater inflater;
    const size_t size = png.size();
    size_t at = kSignatureBytes;
    while (size - at >= kChunkFrameBytes) {
        const uint32_t length = win32::ReadBigEndian32(png.data() + at);
        if (length > size - at - kChunkFrameBytes) return false;
        const uint8_t* type = png.data() + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0 && !inflater.Feed(type + 4, length, *needed)) return false;
        at += kChunkFrameBytes + length;
    }
    return inflater.EndedAt(*needed);
}

}  // namespace splash
