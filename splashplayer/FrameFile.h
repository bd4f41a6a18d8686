#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace splash {

// The largest frame file the splash reads. A frame within the pixel bound (PngFrameHeader.h)
// takes at most 8 bytes a pixel, and incompressible data stored as it is takes a little more
// than that with its chunks: 66.4 MB for a 3840 x 2160 frame of 16-bit RGBA noise.
constexpr size_t kMaxFrameFileBytes = size_t{64} << 20;

// The whole of a frame file, read once; nothing when it cannot be opened or read, is no ordinary
// disk file (a pipe, a FIFO, a device or a folder: nothing is read then), does not begin
// like a PNG frame within the frame bounds (nothing more is read then), or holds more than
// kMaxFrameFileBytes.
std::optional<std::vector<uint8_t>> ReadFrameFile(const std::wstring& path);

}  // namespace splash
