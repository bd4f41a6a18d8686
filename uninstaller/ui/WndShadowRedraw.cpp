// Rendering the shadow into a 32-bit bitmap and handing it to the layered popup.
#include "WndShadow.h"

#include "SoftShadow.h"
#include "windowkit/GdiHandles.h"
#include "windowkit/RenderEngine.h"

#include <cstring>

namespace {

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
    const int width = ownerRect.right - ownerRect.left;
    const int height = ownerRect.bottom - ownerRect.top;
    if (image_) return SIZE{width + outer_.left + outer_.right, height + outer_.top + outer_.bottom};
    return SIZE{width + 2 * size_, height + 2 * size_};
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
    // A negative size or outer rectangle can leave nothing of a small owner's shadow.
    if (size.cx <= 0 || size.cy <= 0) return;

    uint32_t* pixels = nullptr;
    DuiLib::BitmapHandle bitmap = CreateShadowBitmap(size.cx, size.cy, &pixels);
    if (bitmap.Get() == nullptr) return;
    if (!image_) ComputeSoftShadow(pixels, owner, ownerRect);
    const DuiLib::MemoryDC dc(nullptr);
    if (dc.Get() == nullptr) return;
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
