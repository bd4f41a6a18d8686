// Rendering the shadow into a 32-bit bitmap and handing it to the layered popup.
#include "WndShadow.h"

#include "ShadowGdi.h"
#include "SoftShadow.h"

#include <cstring>

namespace {

// A bottom-up 32-bit DIB section; its pixels come back through `pixels`, zeroed.
shadowgdi::GdiObject<HBITMAP> CreateShadowBitmap(int width, int height, uint32_t** pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    void* bits = nullptr;
    shadowgdi::GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap.Get() == nullptr || bits == nullptr) return shadowgdi::GdiObject<HBITMAP>();
    std::memset(bits, 0, info.bmiHeader.biSizeImage);
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

}  // namespace

POINT CWndShadow::PopupPosition(const RECT& ownerRect) const {
    return POINT{ownerRect.left + xOffset_ - size_, ownerRect.top + yOffset_ - size_};
}

void CWndShadow::RedrawShadow(HWND owner) {
    if (!IsWindow(popup_)) return;
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    const int width = ownerRect.right - ownerRect.left + 2 * size_;
    const int height = ownerRect.bottom - ownerRect.top + 2 * size_;
    // A negative size can leave nothing of a tiny owner's shadow.
    if (width <= 0 || height <= 0) return;

    uint32_t* pixels = nullptr;
    shadowgdi::GdiObject<HBITMAP> bitmap = CreateShadowBitmap(width, height, &pixels);
    if (bitmap.Get() == nullptr) return;
    ComputeSoftShadow(pixels, owner, ownerRect);
    const shadowgdi::SelectingMemoryDC dc(nullptr, bitmap.Get());
    if (!dc.Ok()) return;

    POINT position = PopupPosition(ownerRect);
    MoveWindow(popup_, position.x, position.y, width, height, FALSE);
    SIZE size{width, height};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    s_updateLayeredWindow(popup_, nullptr, &position, &size, dc.Get(), &source, 0, &blend, ULW_ALPHA);
}

void CWndShadow::ComputeSoftShadow(uint32_t* pixels, HWND owner, const RECT& ownerRect) const {
    const int width = ownerRect.right - ownerRect.left;
    const int height = ownerRect.bottom - ownerRect.top;
    const shadowgdi::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    GetWindowRgn(owner, region.Get());  // stays empty when the owner has no region
    const softshadow::Params params{size_, sharpness_, darkness_, xOffset_, yOffset_, color_};
    softshadow::Paint(pixels, softshadow::OwnerSpans(region.Get(), width, height), width, height, params);
}
