/*
 * Builds the computed shadow in stages: OwnerSpans turns the owner's region into one span per row,
 * and Paint shifts those spans into an outline, erodes it, stamps the round kernel along its edges
 * and fills the inside solid, clearing it where the offset owner lies. Pixels are premultiplied
 * words from Premultiply, and Stamp keeps the larger word, so the order of stamps does not change
 * the result. Paint writes only edges and insides, so the pixels must start zeroed.
 */
#include "SoftShadow.h"

#include <algorithm>
#include <cmath>

namespace softshadow {

namespace {

// Outline rows written empty, whatever the owner's width.
Span EmptySpan(int width) { return Span{width, 0}; }

// Shrinks every row by one pixel against its neighbours above and below (a 3 x 3 erosion);
// the first and last rows stay empty.
std::vector<Span> Erode(const std::vector<Span>& outline, int width) {
    std::vector<Span> eroded(outline.size(), EmptySpan(width));
    for (size_t r = 1; r + 1 < outline.size(); ++r) {
        const Span& up = outline[r - 1];
        const Span& row = outline[r];
        const Span& down = outline[r + 1];
        // The row becomes the overlap of the three rows, one pixel narrower at each end; an empty
        // neighbour (start width, end 0) empties it.
        eroded[r].start = std::max({up.start, row.start, down.start}) + 1;
        eroded[r].end = std::min({up.end, row.end, down.end}) - 1;
    }
    return eroded;
}

// Bottom-up pixel rows addressed from the top.
class ShadowBitmap {
public:
    ShadowBitmap(uint32_t* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}
    // Stored bottom-up, so with height 10, top row 0 is stored row 9.
    uint32_t* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(height_ - 1 - y) * width_; }
    int Width() const { return width_; }

    void Fill(int y, int from, int to, uint32_t value) const {
        from = std::max(from, 0);
        to = std::min(to, width_);
        if (from < to) std::fill(Row(y) + from, Row(y) + to, value);
    }

    // Every pixel under the kernel becomes the larger of itself and the kernel's cell.
    void Stamp(int x, int y, const std::vector<uint32_t>& kernel, int radius) const {
        const int side = 2 * radius + 1;
        for (int dy = -radius; dy <= radius; ++dy) {
            // Callers keep x and y at least radius away from every edge, because Stamp does not
            // clip.
            uint32_t* row = Row(y + dy) + x - radius;
            const uint32_t* cells = &kernel[static_cast<size_t>(dy + radius) * side];
            for (int i = 0; i < side; ++i) row[i] = std::max(row[i], cells[i]);
        }
    }

private:
    uint32_t* pixels_;
    int width_;
    int height_;
};

}  // namespace

// Each channel is scaled by alpha / 255 with integer division, e.g. red 200 at alpha 128 gives
// 100; red goes to bits 16 to 23, as a 32-bit DIB pixel holds it.
uint32_t Premultiply(COLORREF color, int alpha) {
    const uint32_t a = static_cast<uint32_t>(alpha);
    const uint32_t red = GetRValue(color) * a / 255;
    const uint32_t green = GetGValue(color) * a / 255;
    const uint32_t blue = GetBValue(color) * a / 255;
    return (a << 24) | (red << 16) | (green << 8) | blue;
}

// E.g. size 8 and sharpness 5 give radius 8, solid 3, no erosion; size 0 and sharpness 5 give
// radius 5, solid 0, 5 passes.
int KernelRadius(const Params& params) { return std::max(params.size, params.sharpness); }

int SolidRadius(const Params& params) { return std::max(params.size - params.sharpness, 0); }

int ErosionPasses(const Params& params) { return std::max(params.sharpness - params.size, 0); }

std::vector<uint32_t> BuildKernel(const Params& params) {
    const int radius = KernelRadius(params);
    const int solid = SolidRadius(params);
    const int side = 2 * radius + 1;
    const uint32_t solidPixel = Premultiply(params.color, params.darkness);
    std::vector<uint32_t> kernel(static_cast<size_t>(side) * side, 0);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            uint32_t& cell = kernel[static_cast<size_t>(dy + radius) * side + (dx + radius)];
            // Alpha falls linearly over sharpness + 1 past the solid radius, and cells beyond the
            // radius stay 0; e.g. size 8, sharpness 5, darkness 150: at distance 6 fade is 0.5,
            // alpha 75.
            if (dist < solid) {
                cell = solidPixel;
            } else if (dist <= radius) {
                const double fade = 1.0 - (dist - solid) / (params.sharpness + 1);
                cell = Premultiply(params.color, static_cast<int>(fade * params.darkness));
            }
        }
    }
    return kernel;
}

std::vector<Span> OwnerSpans(HRGN region, int width, int height) {
    std::vector<Span> spans(static_cast<size_t>(std::max(height, 0)), EmptySpan(width));
    RECT box{};
    if (GetRgnBox(region, &box) == NULLREGION) return spans;
    for (int y = 0; y < height; ++y) {
        int first = 0;
        while (first < width && !PtInRegion(region, first, y)) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (last > first && !PtInRegion(region, last, y)) --last;
        spans[y] = Span{first, last + 1};
    }
    return spans;
}

void Paint(uint32_t* pixels, const std::vector<Span>& ownerSpans, int width, int height, const Params& params) {
    const int s = params.size;
    const int shadowWidth = width + 2 * s;
    const int shadowHeight = height + 2 * s;
    if (shadowWidth <= 0 || shadowHeight <= 0) return;
    // Enough table rows for the owner's rows pushed down by a positive size, and for the shadow's
    // rows, which are fewer than the owner's when size is negative.
    const int rows = std::max(height, shadowHeight);

    // Outline table: the owner's rows moved by the size, with an empty row above and below.
    std::vector<Span> outline(static_cast<size_t>(rows) + 2, EmptySpan(width));
    for (int y = 0; y < height; ++y) {
        const Span& owner = ownerSpans[y];
        // The +1 keeps table row 0 empty as the top neighbour; columns move by s into shadow
        // coordinates.
        if (!owner.Empty()) outline[y + 1 + std::max(s, 0)] = Span{owner.start + s, owner.end + s};
    }
    for (int pass = ErosionPasses(params); pass > 0; --pass) outline = Erode(outline, width);

    // Either way shadow row i reads owner row i - s, e.g. s = -2 makes shadow row 0 read owner row
    // 2.
    const int rowBase = 1 + std::max(-s, 0);
    auto outlineRow = [&](int i) -> const Span& { return outline[i + rowBase]; };

    const ShadowBitmap bitmap(pixels, shadowWidth, shadowHeight);
    const int radius = KernelRadius(params);
    const std::vector<uint32_t> kernel = BuildKernel(params);

    // Soft edge: stamp only where a row reaches past its neighbours, which covers both ends of
    // each row and the whole of the outline's top and bottom rows.
    for (int i = radius; i < shadowHeight - radius; ++i) {
        const Span& row = outlineRow(i);
        if (row.Empty()) continue;
        const Span& up = outlineRow(i - 1);
        const Span& down = outlineRow(i + 1);
        int x = row.start;
        // E.g. start 10 and neighbours starting at 10 and 12: stamps at 10, 11 and 12, never past
        // the row's end.
        for (const int stop = std::min(std::max(up.start, down.start) + 1, row.end); x < stop; ++x) {
            bitmap.Stamp(x, i, kernel, radius);
        }
        // The right end mirrors this from one before the narrower neighbour's end, skipping
        // columns already stamped.
        for (x = std::max(x, std::min(up.end, down.end) - 1); x < row.end; ++x) bitmap.Stamp(x, i, kernel, radius);
    }

    // Solid inside the outline, transparent where the owner lies over the shadow.
    const uint32_t solid = Premultiply(params.color, params.darkness);
    // The fill reaches past the stamped band to every row the offset owner covers, so stamps under
    // the owner are cleared too; e.g. s 0, yOffset 5, radius 5 gives firstRow 0.
    const int firstRow = std::min(radius, std::max(s - params.yOffset, 0));
    const int endRow = std::max(shadowHeight - radius, std::min(height + s - params.yOffset, shadowHeight));
    for (int i = firstRow; i < endRow; ++i) {
        const Span& row = outlineRow(i);
        // The popup sits at owner + offset - size, so owner row r lies over shadow row i; outside
        // 0 to height - 1 nothing covers it.
        const int r = i - s + params.yOffset;
        if (r < 0 || r >= height) {
            bitmap.Fill(i, row.start, row.end, solid);
            continue;
        }
        // An empty owner row (start width, end 0) makes the zero fill do nothing, so the two solid
        // fills cover the row.
        const int a = ownerSpans[r].start + s - params.xOffset;
        const int b = ownerSpans[r].end + s - params.xOffset;
        bitmap.Fill(i, row.start, std::min(a, row.end), solid);
        bitmap.Fill(i, a, b, 0);
        bitmap.Fill(i, std::max(b, row.start), row.end, solid);
    }
}

}  // namespace softshadow
