/*
 * Places a fractional rectangle on a pixel area and draws a BGRA source into a canvas there by
 * nearest sample. Fully transparent and colour-keyed pixels are skipped, and partial alpha is
 * blended. DrawLayer rejects unplaceable rectangles, places the rest with PlaceRect, clips to the
 * area and canvas, then samples pixel centres. ScaleNearest resizes with the same sampling.
 */
#include "LayerDrawing.h"

#include <algorithm>
#include <cmath>

namespace slidekernel {

bool Placeable(const ShowRect& rect) {
    for (const float v : {rect.left, rect.top, rect.right, rect.bottom}) {
        // Values that are not finite would make llround's result unspecified, and the bound keeps
        // placed coordinates near the area's size.
        if (!std::isfinite(v) || std::fabs(v) > 1000.0f) return false;
    }
    return rect.right > rect.left && rect.bottom > rect.top;
}

Placement PlaceRect(const PixelRect& area, const ShowRect& rect) {
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    Placement placed;
    placed.left = area.left + std::llround(double{rect.left} * areaWidth);
    placed.top = area.top + std::llround(double{rect.top} * areaHeight);
    // Width is the difference of the rounded edges, not the rounded span. For an area 3 pixels
    // wide and a rectangle 0.5 to 1, left is llround(1.5) = 2 and width 3 - 2 = 1, ending at the
    // area's edge, where a rounded span of 2 would pass it.
    placed.width = std::llround(double{rect.right} * areaWidth) - std::llround(double{rect.left} * areaWidth);
    placed.height = std::llround(double{rect.bottom} * areaHeight) - std::llround(double{rect.top} * areaHeight);
    return placed;
}

double ColourDistance(const uint8_t* bgra, int red, int green, int blue) {
    const double dr = bgra[2] - red;
    const double dg = bgra[1] - green;
    const double db = bgra[0] - blue;
    // Dividing by 3 makes black to white, 255 on each channel, come to exactly 1.
    return std::sqrt((dr * dr + dg * dg + db * db) / 3.0) / 255.0;
}

bool IsKeyedOut(const uint8_t* bgra, const ColourKey& key) {
    return key.enabled && ColourDistance(bgra, key.red, key.green, key.blue) <= key.threshold;
}

void DrawLayer(BgraImage& canvas, const PixelRect& area, const ShowRect& rect,
               const BgraImage& source, const ColourKey& key) {
    if (source.Empty() || !Placeable(rect)) return;
    // The placed rectangle before clipping, so that clipping does not change the scale.
    const Placement placed = PlaceRect(area, rect);
    const long long placedLeft = placed.left;
    const long long placedTop = placed.top;
    const long long placedWidth = placed.width;
    const long long placedHeight = placed.height;
    if (placedWidth <= 0 || placedHeight <= 0) return;
    // Negative area edges are clamped to 0, and right and bottom to the canvas, so At is only
    // asked for pixels inside it.
    const long long left = std::max<long long>(placedLeft, std::max(area.left, 0));
    const long long top = std::max<long long>(placedTop, std::max(area.top, 0));
    const long long right =
        std::min<long long>(placedLeft + placedWidth, std::min(area.right, canvas.width));
    const long long bottom =
        std::min<long long>(placedTop + placedHeight, std::min(area.bottom, canvas.height));

    for (long long y = top; y < bottom; ++y) {
        // Samples at the pixel's centre, (2k+1)/2. Placed height 4 over source height 2 gives
        // (1,3,5,7)*2/8 = 0,0,1,1, and the index never reaches source.height.
        const long long sy = ((y - placedTop) * 2 + 1) * source.height / (placedHeight * 2);
        for (long long x = left; x < right; ++x) {
            const long long sx = ((x - placedLeft) * 2 + 1) * source.width / (placedWidth * 2);
            const uint8_t* from = source.At(static_cast<int>(sx), static_cast<int>(sy));
            const int alpha = from[3];
            if (alpha == 0 || IsKeyedOut(from, key)) continue;
            uint8_t* to = canvas.At(static_cast<int>(x), static_cast<int>(y));
            if (alpha == 255) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            } else {
                for (int c = 0; c < 3; ++c) {
                    // Adding 127 rounds the division by 255 to nearest: alpha 128 over black gives
                    // (255*128+127)/255 = 128.
                    to[c] = static_cast<uint8_t>((from[c] * alpha + to[c] * (255 - alpha) + 127) / 255);
                }
            }
            // Any pixel drawn becomes opaque, whatever the canvas held.
            to[3] = 255;
        }
    }
}

BgraImage ScaleNearest(const BgraImage& source, int width, int height) {
    BgraImage scaled(width, height);
    if (source.Empty()) return scaled;
    for (int y = 0; y < height; ++y) {
        // Sampling matches DrawLayer's, so a picture kept at its draw size yields the same output
        // pixels.
        const long long sy = (2LL * y + 1) * source.height / (2LL * height);
        for (int x = 0; x < width; ++x) {
            const long long sx = (2LL * x + 1) * source.width / (2LL * width);
            const uint8_t* from = source.At(static_cast<int>(sx), static_cast<int>(sy));
            std::copy(from, from + 4, scaled.At(x, y));
        }
    }
    return scaled;
}

}  // namespace slidekernel
