/*
 * Composes a PNG of what a compositing desktop would show. It takes the owner's pixels, blends
 * over them the shadow of the box, computed with softshadow from the shadow's current settings,
 * and then puts the box's own pixels on top. Canvas is a top-down 32-bit DIB selected into a
 * memory DC, so it can be filled by BitBlt and also written pixel by pixel. Coordinates are
 * relative to the owner's top-left corner. The canvas is the owner's size, so any part of the box
 * or its shadow outside the owner is left out. The result is converted to RGBA and written with
 * stb_image_write.
 */
#include "CompositeShot.h"

#include "SoftShadow.h"
#include "WndShadow.h"
#include "win32/TextConversion.h"
#include "win32/WindowDC.h"
#include "windowkit/GdiHandles.h"
#include "windowkit/RenderEngine.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A top-down 32-bit canvas with a DC to copy windows into.
class Canvas {
public:
    // previous_ is set only when the DIB was created, and Ok() checks both. The destructor puts
    // the old bitmap back so the DIB is no longer selected when bitmap_ is released.
    Canvas(int width, int height) : width_(width), height_(height), dc_(nullptr) {
        void* bits = nullptr;
        bitmap_ = DuiLib::CRenderEngine::CreateDib32(nullptr, width, height, &bits);
        pixels_ = static_cast<uint32_t*>(bits);
        if (pixels_ != nullptr) previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    ~Canvas() {
        if (previous_ != nullptr) SelectObject(dc_.Get(), previous_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ok() const { return pixels_ != nullptr && previous_ != nullptr; }
    HDC Dc() const { return dc_.Get(); }
    // Top-down row-major layout with no bounds check; callers keep x and y inside the canvas.
    uint32_t& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    DuiLib::MemoryDC dc_;
    DuiLib::BitmapHandle bitmap_;
    uint32_t* pixels_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Copies a window's own pixels (Wine keeps them per window, whatever covers it), clipped to its
// window region when it has one.
void CopyWindow(Canvas& canvas, HWND window, POINT at) {
    const RECT rect = WindowRectOf(window);
    DuiLib::RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    const DuiLib::ScopedDCState state(canvas.Dc());
    // GetWindowRgn gives ERROR when the window has no region, and then the copy is not clipped.
    // The region is moved into canvas coordinates because window regions are relative to the
    // window's own top-left.
    if (GetWindowRgn(window, region.Get()) != ERROR) {
        OffsetRgn(region.Get(), at.x, at.y);
        SelectClipRgn(canvas.Dc(), region.Get());
    }
    const win32::WindowDC source(window);
    // Copies from the window DC's origin, which is the window's top-left corner, for the full
    // window size.
    BitBlt(canvas.Dc(), at.x, at.y, rect.right - rect.left, rect.bottom - rect.top, source.Get(), 0, 0, SRCCOPY);
}

// Lays premultiplied pixels (bottom-up rows) over the canvas.
void BlendShadow(Canvas& canvas, const std::vector<uint32_t>& shadow, int width, int height, POINT at) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int cx = at.x + x, cy = at.y + y;
            // Skips shadow pixels that fall outside the canvas.
            if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height()) continue;
            // Shadow rows are bottom-up, so canvas row y reads picture row height - 1 - y.
            const uint32_t source = shadow[static_cast<size_t>(height - 1 - y) * width + x];
            // Source-over blending for premultiplied colour: out = src + dst * (255 - alpha) / 255
            // per channel. For example, a source channel of 40 with alpha 64 over 200 gives 40 +
            // 200 * 191 / 255 = 40 + 149 = 189. The result is always opaque.
            const uint32_t keep = 255 - (source >> 24);
            uint32_t& target = canvas.At(cx, cy);
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t channel = ((source >> shift) & 0xFF) + ((target >> shift) & 0xFF) * keep / 255;
                out |= (channel & 0xFF) << shift;
            }
            target = out;
        }
    }
}

}  // namespace

bool WriteCompositeShot(HWND owner, HWND box, const CWndShadow& shadow, const std::wstring& pngPath) {
    const RECT ownerRect = WindowRectOf(owner);
    const RECT boxRect = WindowRectOf(box);
    Canvas canvas(ownerRect.right - ownerRect.left, ownerRect.bottom - ownerRect.top);
    if (!canvas.Ok()) return false;
    CopyWindow(canvas, owner, POINT{0, 0});

    // The shadow's picture for the box as it stands, from the same computation the popup shows.
    const int boxWidth = boxRect.right - boxRect.left, boxHeight = boxRect.bottom - boxRect.top;
    const softshadow::Params params{shadow.Size(), shadow.Sharpness(), shadow.Darkness(),
                                    shadow.XOffset(), shadow.YOffset(), shadow.Color()};
    // The picture is the box grown by size on each side, which is the buffer that Paint fills.
    const int width = boxWidth + 2 * params.size, height = boxHeight + 2 * params.size;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    DuiLib::RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    // When the box has no window region, the empty rectangle created above stays in place.
    GetWindowRgn(box, region.Get());
    softshadow::Paint(pixels.data(), softshadow::OwnerSpans(region.Get(), boxWidth, boxHeight), boxWidth, boxHeight,
                      params);
    // Finishes pending GDI work on the DIB, such as the owner's BitBlt, before its bits are
    // written directly.
    GdiFlush();
    // The shadow's top-left is the box's top-left moved by the offset and back by size, then made
    // relative to the owner.
    BlendShadow(canvas, pixels, width, height,
                POINT{boxRect.left + params.xOffset - params.size - ownerRect.left,
                      boxRect.top + params.yOffset - params.size - ownerRect.top});
    CopyWindow(canvas, box, POINT{boxRect.left - ownerRect.left, boxRect.top - ownerRect.top});
    // Flushes again so the box's BitBlt has landed before the pixels are read for conversion.
    GdiFlush();

    std::vector<unsigned char> rgba(static_cast<size_t>(canvas.Width()) * canvas.Height() * 4);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint32_t pixel = canvas.At(x, y);
            unsigned char* out = &rgba[(static_cast<size_t>(y) * canvas.Width() + x) * 4];
            // Canvas pixels hold blue in the low byte, so red comes from bits 16 to 23; alpha is
            // always written as opaque.
            out[0] = static_cast<unsigned char>(pixel >> 16);
            out[1] = static_cast<unsigned char>(pixel >> 8);
            out[2] = static_cast<unsigned char>(pixel);
            out[3] = 255;
        }
    }
    // stbi_write_png takes a narrow path, so the wide path is converted through the ANSI code
    // page; an empty conversion counts as failure.
    const std::string path = win32::CodePageFromWide(std::wstring_view(pngPath.c_str()), CP_ACP);
    if (path.empty()) return false;
    return stbi_write_png(path.c_str(), canvas.Width(), canvas.Height(), 4, rgba.data(), canvas.Width() * 4) != 0;
}
