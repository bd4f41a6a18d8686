#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace splash {

// How many bytes a PNG's image data inflates to for the picture its IHDR chunk declares: for
// each row its filter byte and its pixel bytes, and for an interlaced picture the same summed
// over the seven passes. Nothing when the IHDR holds a bit depth, colour type, compression,
// filter or interlace method that PNG does not define. `png` starts with the signature and
// IHDR, as ReadPngFrameSize takes them.
std::optional<uint64_t> PngImageDataBytes(const std::vector<uint8_t>& png);

// True when the data of the IDAT chunks of `png` (as KeepStillPng leaves it) form one zlib
// stream that inflates to exactly PngImageDataBytes and ends there, with nothing after it. A
// decoder inflates whatever the stream holds, so a small file could otherwise cost gigabytes of
// inflating: this inflates at most one byte past what the picture needs, into a small buffer,
// and stops.
bool PngImageDataFits(const std::vector<uint8_t>& png);

}  // namespace splash
