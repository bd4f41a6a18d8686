#pragma once
#include <cstdint>

#include "BgraImage.h"

namespace slidekernel {

// Where a medium shows, as fractions of the frame's picture area (borders excluded).
struct ShowRect {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// A colour key: pixels whose distance to the key colour is at most the threshold become
// transparent. The distance is the RGB distance scaled to 0 (same colour) .. 1 (black to white).
struct ColourKey {
    bool enabled = false;
    int red = 0;
    int green = 0;
    int blue = 0;
    double threshold = 0;
    double softness = 0;  // recorded only: the key has a hard edge
};

// Pixel rectangle; right and bottom are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where a rectangle of the picture area lands in output pixels, before any clipping.
struct Placement {
    long long left = 0;
    long long top = 0;
    long long width = 0;
    long long height = 0;
};
Placement PlaceRect(const PixelRect& area, const ShowRect& rect);
// False for a rectangle that drawing passes over: one far outside the frame, one of no width or
// height (or turned over), or one with a value that is not a number. The engine refuses such a
// rectangle when it is set.
bool Placeable(const ShowRect& rect);

double ColourDistance(const uint8_t* bgra, int red, int green, int blue);
bool IsKeyedOut(const uint8_t* bgra, const ColourKey& key);

// Draws `source` stretched into `rect` of the picture area `area` of the canvas, nearest
// sample, keyed and blended by the source's alpha; what falls outside the area is clipped.
void DrawLayer(BgraImage& canvas, const PixelRect& area, const ShowRect& rect,
               const BgraImage& source, const ColourKey& key);

// `source` resized to width x height by the same nearest sampling, alpha kept as it is.
BgraImage ScaleNearest(const BgraImage& source, int width, int height);

}  // namespace slidekernel
