#pragma once
#include <cstdint>

namespace slidekernel {

// YUV4MPEG2 files carry BT.601 video-range samples (luma 16-235, chroma 16-240); these are the
// usual 8-bit integer approximations in both directions.
struct Yuv {
    uint8_t y, u, v;
};

Yuv YuvFromRgb(int red, int green, int blue);
void RgbFromYuv(int y, int u, int v, uint8_t& red, uint8_t& green, uint8_t& blue);
// The same for full-range samples (every component 0-255), as streams tagged so carry them.
void RgbFromFullRangeYuv(int y, int u, int v, uint8_t& red, uint8_t& green, uint8_t& blue);

}  // namespace slidekernel
