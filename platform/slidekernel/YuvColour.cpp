/*
 * Integer BT.601 conversions between 8-bit RGB and YUV, each rounded by adding half before the
 * shift and clamped to 0-255.
 */
#include "YuvColour.h"

#include <algorithm>

namespace slidekernel {
namespace {

uint8_t Clamp8(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

Yuv YuvFromRgb(int red, int green, int blue) {
    // White 255, 255, 255 gives luma (220 * 255 + 128) >> 8 = 219, plus 16 = 235, and chroma 128.
    return Yuv{Clamp8(((66 * red + 129 * green + 25 * blue + 128) >> 8) + 16),
               Clamp8(((-38 * red - 74 * green + 112 * blue + 128) >> 8) + 128),
               Clamp8(((112 * red - 94 * green - 18 * blue + 128) >> 8) + 128)};
}

void RgbFromYuv(int y, int u, int v, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const int c = y - 16;
    const int d = u - 128;
    const int e = v - 128;
    // Luma 235 with neutral chroma gives (298 * 219 + 128) >> 8 = 255.
    red = Clamp8((298 * c + 409 * e + 128) >> 8);
    green = Clamp8((298 * c - 100 * d - 208 * e + 128) >> 8);
    blue = Clamp8((298 * c + 516 * d + 128) >> 8);
}

// Luma is used as it stands, with no offset of 16.
void RgbFromFullRangeYuv(int y, int u, int v, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const int d = u - 128;
    const int e = v - 128;
    // 1.402, 0.344136, 0.714136 and 1.772 in 16-bit fixed point.
    red = Clamp8(y + ((91881 * e + 32768) >> 16));
    green = Clamp8(y + ((-22554 * d - 46802 * e + 32768) >> 16));
    blue = Clamp8(y + ((116130 * d + 32768) >> 16));
}

}  // namespace slidekernel
