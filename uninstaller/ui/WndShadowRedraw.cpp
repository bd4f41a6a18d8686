// Rendering the shadow into a 32-bit bitmap and handing it to the layered popup.
#include "WndShadow.h"

#include "SoftShadow.h"
#include "windowkit/GdiHandles.h"
#include "windowkit/RenderEngine.h"

#include <cstring>

namespace {

// The largest side of a shadow bitmap: more than any screen needs, and 1 GiB of pixels at most.
constexpr long long kMaxBitmapSide = 16384;

// A bottom-up 32-bit DIB section; its pixels come back through `pixels`, zeroed.
DuiLib::BitmapHandle CreateShadowBitmap(int width, int height, uint32_t** pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    void* bits = nullptr;
    DuiLib::BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap.Get() == nullptr || bits == nullptr) return DuiLib::BitmapHandle();
    std::memset(bits, 0, info.bmiHeader.biSizeImage);
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

}  // namespace

POINT CWndShadow::PopupPosition(const RECT& ownerRect) const {
    if (image_) return POINT{ownerRect.left - outer_.left, ownerRect.top - outer_.top};
    return POINT{ownerRect.left + xOffset_ - size_, ownerRect.top + yOffset_ - size_};
}

SIZE CWndShadow::PopupSize(const RECT& ownerRect) const {
    // Summed in 64 bits: no owner rectangle or image reach can overflow them.
    long long width = static_cast<long long>(ownerRect.right) - ownerRect.left;
    long long height = static_cast<long long>(ownerRect.bottom) - ownerRect.top;
    if (image_) {
        width += static_cast<long long>(outer_.left) + outer_.right;
        height += static_cast<long long>(outer_.top) + outer_.bottom;
    } else {
        width += 2 * size_;
        height += 2 * size_;
    }
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return SIZE{0, 0};
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

void CWndShadow::ClearPopup(const RECT& ownerRect) {
    const POINT position = PopupPosition(ownerRect);
    MoveWindow(popup_, position.x, position.y, 0, 0, FALSE);
}

void CWndShadow::DrawShadowImage(HDC dc, SIZE size) const {
    const RECT whole{0, 0, size.cx, size.cy};
    const RECT source{0, 0, image_->nX, image_->nY};
    const RECT corners{outer_.left + inner_.left, outer_.top + inner_.top, outer_.right + inner_.right,
                       outer_.bottom + inner_.bottom};
    DuiLib::CRenderEngine::DrawImage(dc, image_->hBitmap.Get(), whole, whole, source, corners, true, 255, true);
}

void CWndShadow::RedrawShadow(HWND owner) {
    if (!IsWindow(popup_)) return;
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    SIZE size = PopupSize(ownerRect);
    uint32_t* pixels = nullptr;
    DuiLib::BitmapHandle bitmap;
    if (size.cx > 0) bitmap = CreateShadowBitmap(size.cx, size.cy, &pixels);
    const DuiLib::MemoryDC dc(nullptr);
    if (bitmap.Get() == nullptr || dc.Get() == nullptr) {
        // Nothing of the shadow can be drawn now: the picture of an earlier size must not stay.
        ClearPopup(ownerRect);
        return;
    }
    if (!image_) ComputeSoftShadow(pixels, owner, ownerRect);
    const DuiLib::ScopedSelect selected(dc.Get(), bitmap.Get());
    if (image_) DrawShadowImage(dc.Get(), size);

    POINT position = PopupPosition(ownerRect);
    MoveWindow(popup_, position.x, position.y, size.cx, size.cy, FALSE);
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    s_updateLayeredWindow(popup_, nullptr, &position, &size, dc.Get(), &source, 0, &blend, ULW_ALPHA);
}

void CWndShadow::ComputeSoftShadow(uint32_t* pixels, HWND owner, const RECT& ownerRect) const {
    const int width = ownerRect.right - ownerRect.left;
    const int height = ownerRect.bottom - ownerRect.top;
    const DuiLib::RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    GetWindowRgn(owner, region.Get());  // stays empty when the owner has no region
    const softshadow::Params params{size_, sharpness_, darkness_, xOffset_, yOffset_, color_};
    softshadow::Paint(pixels, softshadow::OwnerSpans(region.Get(), width, height), width, height, params);
}
