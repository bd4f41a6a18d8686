#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace splash {

// The largest frame side the splash opens. A splash is centred in the work area, so nothing
// larger could be seen; 4096 covers a 3840 x 2160 screen and keeps a decoded frame and its
// off-screen surface to 64 MiB each.
constexpr uint32_t kMaxFrameSide = 4096;

// How many bytes at the start of a PNG file carry its size: the signature, then the length and
// type of the IHDR chunk, its width and its height.
constexpr size_t kPngSizeBytes = 24;

struct PngFrameSize {
    uint32_t width;
    uint32_t height;
};

// The size a frame file declares in its first `size` bytes: nothing unless they begin with the
// PNG signature and a 13-byte IHDR chunk whose width and height are each 1 to kMaxFrameSide.
std::optional<PngFrameSize> ReadPngFrameSize(const uint8_t* bytes, size_t size);

}  // namespace splash
