#pragma once
// The computed shadow's picture: the owner's outline, eroded to the sharpness, stamped with a
// round soft kernel along its edges, filled solid inside and cut out where the owner lies.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace softshadow {

// Pixels start to end - 1 of one row; empty when start is not below end.
struct Span {
    int start;
    int end;
    bool Empty() const { return start >= end; }
};

struct Params {
    int size;       // reach beyond the owner on each side, before the offset
    int sharpness;  // width of the soft edge
    int darkness;   // alpha of the solid part
    int xOffset;
    int yOffset;
    COLORREF color;
};

// A pixel word (alpha in the top byte, then red, green, blue) of the colour premultiplied by alpha.
uint32_t Premultiply(COLORREF color, int alpha);

int KernelRadius(const Params& params);   // K
int SolidRadius(const Params& params);    // C: kernel cells closer than this are solid
int ErosionPasses(const Params& params);  // how far the outline shrinks to leave room for the edge

// The (2K + 1) x (2K + 1) kernel, row by row from dy = -K.
std::vector<uint32_t> BuildKernel(const Params& params);

// Per owner row, the span from the first to the last pixel inside `region` (window
// coordinates); an empty region gives empty rows.
std::vector<Span> OwnerSpans(HRGN region, int width, int height);

// Draws into the zeroed pixels of a bottom-up bitmap of (width + 2 size) x (height + 2 size).
void Paint(uint32_t* pixels, const std::vector<Span>& ownerSpans, int width, int height, const Params& params);

}  // namespace softshadow
