/*
 * Checks the opening bytes of a PNG file and extracts the width and height it declares, refusing
 * any signature, header chunk or size outside the frame bounds.
 */
#include "PngFrameHeader.h"

#include "win32/ByteOrder.h"

#include <cstring>

namespace splash {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kHeaderChunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};

bool SideFits(uint32_t side) { return side >= 1 && side <= kMaxFrameSide; }

}  // namespace

std::optional<PngFrameSize> ReadPngFrameSize(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < kPngSizeBytes) return std::nullopt;
    if (std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (std::memcmp(bytes + 8, kHeaderChunk, sizeof kHeaderChunk) != 0) return std::nullopt;
    // Width and height are big-endian values at offsets 16 and 20, right after the signature and
    // the header chunk's length and type.
    const PngFrameSize frame{win32::ReadBigEndian32(bytes + 16), win32::ReadBigEndian32(bytes + 20)};
    if (!SideFits(frame.width) || !SideFits(frame.height)) return std::nullopt;
    // The product is taken in 64 bits. With 4096 x 2160, both sides fit, but 8,847,360 pixels
    // exceed 8,294,400, so the frame is refused.
    if (uint64_t{frame.width} * frame.height > kMaxFramePixels) return std::nullopt;
    return frame;
}

}  // namespace splash
