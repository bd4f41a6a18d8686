/*
 * Maps aspect codes to reference sizes. It works out the even frame, and the black borders that
 * pad it, for a source whose aspect differs from the one asked for.
 */
#include "FrameLayout.h"

#include <cmath>

namespace mattivo {
namespace {

// Odd values go up by one, so 1079 becomes 1080.
int32_t MakeEven(int32_t value) { return (value % 2 != 0) ? value + 1 : value; }

// Nearest integer, halves to the even neighbour, of a value taken at extended precision.
int32_t RoundHalfEven(long double value) { return static_cast<int32_t>(std::nearbyintl(value)); }

}  // namespace

AspectSize AspectSizeOfCode(int32_t code) {
    switch (code) {
        case 916: return {1080, 1920};
        case 43: return {1440, 1080};
        case 34: return {1080, 1440};
        case 11: return {1080, 1080};
        case 67: return {1080, 1260};
        case 169:
        default: return {1920, 1080};
    }
}

FrameLayout ComputeFrameLayout(int32_t sourceWidth, int32_t sourceHeight, AspectSize aspect) {
    FrameLayout layout;
    const int32_t cx = MakeEven(sourceWidth);
    const int32_t cy = MakeEven(sourceHeight);
    layout.evenWidth = cx;
    layout.evenHeight = cy;

    const float src = static_cast<float>(static_cast<long double>(cx) / cy);
    const float dst = static_cast<float>(static_cast<long double>(aspect.width) / aspect.height);
    const float diff = static_cast<float>(std::fabs(static_cast<double>(src) - dst));
    // The ratios are compared as floats with a 0.1 tolerance, so 1920x1088 (about 1.765) against
    // 16:9 (about 1.778) gets no borders.
    layout.hasBorders = diff > 0.1f;

    int32_t w = cx;
    int32_t h = cy;
    if (layout.hasBorders) {
        // Example: a 1920x1080 source in 9:16 first tries a height of 1920 / 0.5625 = 3413, which
        // is too tall. The height stays 1080 and the width is 1080 x 0.5625 = 607.5, which rounds
        // to 608 by going to the even neighbour.
        h = RoundHalfEven(static_cast<long double>(cx) / dst);
        if (h > cy) {
            h = cy;
            w = RoundHalfEven(static_cast<long double>(cy) * dst);
        }
    }
    layout.width = MakeEven(w);
    layout.height = MakeEven(h);

    if (layout.hasBorders) {
        const int32_t dx = cx - layout.width;
        const int32_t dy = cy - layout.height;
        // Both sizes are even, so each difference splits equally: 1920 - 608 = 1312 gives 656 per
        // side.
        layout.left = dx / 2 < 0 ? 0 : dx / 2;
        layout.right = dx - dx / 2 < 0 ? 0 : dx - dx / 2;
        layout.top = dy / 2 < 0 ? 0 : dy / 2;
        layout.bottom = dy - dy / 2 < 0 ? 0 : dy - dy / 2;
    }
    return layout;
}

}  // namespace mattivo
