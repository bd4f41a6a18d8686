#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace splash {

// The largest frame the splash opens: at most 4096 pixels a side and no more pixels than a
// 3840 x 2160 screen holds. A splash is centred in the work area, so nothing larger could be
// seen. The pixel bound keeps the decoded frame, its off-screen surface and what GDI+ allocates
// to draw one into the other to about 300 MiB a paint for the heaviest kind (16-bit RGBA); at
// 4096 x 4096 that came to 600 MiB.
constexpr uint32_t kMaxFrameSide = 4096;
constexpr uint64_t kMaxFramePixels = uint64_t{3840} * 2160;

// How many bytes at the start of a PNG file carry its size: the signature, then the length and
// type of the IHDR chunk, its width and its height.
constexpr size_t kPngSizeBytes = 24;

struct PngFrameSize {
    uint32_t width;
    uint32_t height;
};

// The size a frame file declares in its first `size` bytes: nothing unless they begin with the
// PNG signature and a 13-byte IHDR chunk whose width and height are each 1 to kMaxFrameSide
// and make no more than kMaxFramePixels.
std::optional<PngFrameSize> ReadPngFrameSize(const uint8_t* bytes, size_t size);

}  // namespace splash
