/*
 * GDI helpers for the skin: nine-part image drawing, image descriptor parsing, 32-bit DIBs, colour
 * and frame fills, and text drawing and measuring. DrawImageString parses a descriptor, gets the
 * bitmap from the manager's cache and passes it to DrawImage. DrawImage cuts source and
 * destination into a 3x3 grid at the corners and copies each cell through BlitCell. Colours are
 * 0xAARRGGBB: DrawColor fills opaque ones with a brush and blends translucent ones through a
 * one-pixel premultiplied DIB.
 */
#include "windowkit/RenderEngine.h"

#include <algorithm>
#include <cwctype>

#include "AttributeText.h"
#include "windowkit/PaintManagerUI.h"

namespace DuiLib {
namespace {

// Inverted rectangles count as empty too.
bool IsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// Copies one cell of the bitmap, blending when the bitmap has alpha or a fade is asked for.
void BlitCell(HDC target, HDC source, const RECT& dest, const RECT& src, bool alpha, BYTE fade) {
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    if (alpha || fade < 255) {
        // fade is the constant alpha, laid over the per-pixel alpha, which AC_SRC_ALPHA takes as
        // premultiplied.
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, fade, AC_SRC_ALPHA};
        // GdiAlphaBlend in gdi32 is what msimg32's AlphaBlend hands the call to. Calling it
        // directly keeps msimg32.dll, which is no KnownDLL, out of the imports of the programs
        // on this kit, so the loader never looks for it in a program's own folder.
        GdiAlphaBlend(target, dest.left, dest.top, dw, dh, source, src.left, src.top, sw, sh, blend);
    } else if (dw == sw && dh == sh) {
        BitBlt(target, dest.left, dest.top, dw, dh, source, src.left, src.top, SRCCOPY);
    } else {
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, dest.left, dest.top, dw, dh, source, src.left, src.top, sw, sh, SRCCOPY);
    }
}

COLORREF ToColorRef(DWORD argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The value of key='value' in an image descriptor; empty when absent.
bool DescriptorValue(const std::wstring& text, const std::wstring& key, std::wstring& value) {
    size_t pos = 0;
    while ((pos = text.find(key, pos)) != std::wstring::npos) {
        // The key must start a word, so "file" inside "profile" does not match. Spaces may come
        // before '=' but not between '=' and the quote, and an unclosed quote takes the rest of
        // the text.
        const bool startsWord = pos == 0 || std::iswspace(text[pos - 1]);
        size_t cursor = pos + key.size();
        while (cursor < text.size() && std::iswspace(text[cursor])) {
            ++cursor;
        }
        if (startsWord && cursor + 1 < text.size() && text[cursor] == L'=' && text[cursor + 1] == L'\'') {
            const size_t begin = cursor + 2;
            const size_t end = text.find(L'\'', begin);
            value = text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
            return true;
        }
        pos += key.size();
    }
    return false;
}

}  // namespace

void CRenderEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rc, const RECT& rcPaint, const RECT& rcBmpPart,
                              const RECT& rcCorners, bool alpha, BYTE fade, bool hole) {
    RECT visible{};
    if (hDC == nullptr || hBitmap == nullptr || !IntersectRect(&visible, &rc, &rcPaint)) {
        return;
    }
    MemoryDC source(hDC);
    ScopedSelect selected(source.Get(), hBitmap);
    // The saved state brings back the clip region when the function returns.
    ScopedDCState state(hDC);
    IntersectClipRect(hDC, visible.left, visible.top, visible.right, visible.bottom);

    // Corners never take more than the destination or the source part can give.
    const LONG destWidth = rc.right - rc.left, destHeight = rc.bottom - rc.top;
    const LONG srcWidth = rcBmpPart.right - rcBmpPart.left, srcHeight = rcBmpPart.bottom - rcBmpPart.top;
    RECT corner = rcCorners;
    // Corners that do not fit are dropped per axis: left 10 and right 10 with a destination 15
    // wide become 0, and the image stretches whole.
    if (corner.left + corner.right > std::min(destWidth, srcWidth)) {
        corner.left = corner.right = 0;
    }
    if (corner.top + corner.bottom > std::min(destHeight, srcHeight)) {
        corner.top = corner.bottom = 0;
    }
    // Grid edges for the three columns; with zero corners only the centre cell has any width, and
    // BlitCell skips empty cells.
    const LONG destX[4] = {rc.left, rc.left + corner.left, rc.right - corner.right, rc.right};
    const LONG destY[4] = {rc.top, rc.top + corner.top, rc.bottom - corner.bottom, rc.bottom};
    const LONG srcX[4] = {rcBmpPart.left, rcBmpPart.left + corner.left, rcBmpPart.right - corner.right,
                          rcBmpPart.right};
    const LONG srcY[4] = {rcBmpPart.top, rcBmpPart.top + corner.top, rcBmpPart.bottom - corner.bottom,
                          rcBmpPart.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // With hole set, only the frame is drawn.
            if (hole && row == 1 && column == 1) {
                continue;
            }
            const RECT dest{destX[column], destY[row], destX[column + 1], destY[row + 1]};
            const RECT src{srcX[column], srcY[row], srcX[column + 1], srcY[row + 1]};
            BlitCell(hDC, source.Get(), dest, src, alpha, fade);
        }
    }
}

TDrawImageInfo CRenderEngine::ParseImageString(const std::wstring& descriptor) {
    TDrawImageInfo info;
    std::wstring value;
    // A descriptor without a file key is taken whole as the file name.
    if (!DescriptorValue(descriptor, L"file", value)) {
        info.file = descriptor;
        return info;
    }
    info.file = value;
    if (DescriptorValue(descriptor, L"source", value)) {
        info.source = ParseRect(value);
    }
    if (DescriptorValue(descriptor, L"corner", value)) {
        info.corner = ParseRect(value);
    }
    if (DescriptorValue(descriptor, L"fade", value)) {
        info.fade = static_cast<BYTE>(std::clamp(ParseInt(value), 0, 255));
    }
    if (DescriptorValue(descriptor, L"hole", value)) {
        info.hole = ParseBool(value);
    }
    return info;
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& rc, const RECT& rcPaint,
                                    const std::wstring& descriptor) {
    if (manager == nullptr || descriptor.empty()) {
        return false;
    }
    const TDrawImageInfo info = ParseImageString(descriptor);
    const TImageInfo* image = manager->GetImage(info.file);
    if (image == nullptr) {
        return false;
    }
    RECT source = info.source;
    // An empty source part means the whole bitmap.
    if (IsEmpty(source)) {
        source = RECT{0, 0, image->nX, image->nY};
    }
    DrawImage(hDC, image->hBitmap.Get(), rc, rcPaint, source, info.corner, image->alpha, info.fade, info.hole);
    return true;
}

BitmapHandle CRenderEngine::CreateDib32(HDC hDC, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, with row 0 at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    BitmapHandle bitmap(CreateDIBSection(hDC, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    // A failed creation leaves bits null, and the caller then gets an empty handle.
    if (*bits == nullptr) {
        bitmap.Reset();
    }
    return bitmap;
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    const BYTE alpha = static_cast<BYTE>(color >> 24);
    if (alpha == 0 || IsEmpty(rc)) {
        return;
    }
    if (alpha == 255) {
        BrushHandle brush(CreateSolidBrush(ToColorRef(color)));
        FillRect(hDC, &rc, brush.Get());
        return;
    }
    // A one-pixel premultiplied bitmap stretched over the rectangle blends the colour.
    void* bits = nullptr;
    BitmapHandle pixel = CreateDib32(hDC, 1, 1, &bits);
    if (!pixel) {
        return;
    }
    // Premultiplied: 0x80FF0000 gives alpha 128 and red 255*128/255 = 128.
    const DWORD red = ((color >> 16) & 0xFF) * alpha / 255;
    const DWORD green = ((color >> 8) & 0xFF) * alpha / 255;
    const DWORD blue = (color & 0xFF) * alpha / 255;
    *static_cast<DWORD*>(bits) = (static_cast<DWORD>(alpha) << 24) | (red << 16) | (green << 8) | blue;
    MemoryDC source(hDC);
    ScopedSelect selected(source.Get(), pixel.Get());
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, source.Get(), 0, 0, 1, 1, blend);
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int size, DWORD color) {
    if (size <= 0) {
        return;
    }
    // The top and bottom bands span the full width and the sides fill only between them, so no
    // pixel is painted twice; that matters for translucent colours.
    DrawColor(hDC, RECT{rc.left, rc.top, rc.right, rc.top + size}, color);
    DrawColor(hDC, RECT{rc.left, rc.bottom - size, rc.right, rc.bottom}, color);
    DrawColor(hDC, RECT{rc.left, rc.top + size, rc.left + size, rc.bottom - size}, color);
    DrawColor(hDC, RECT{rc.right - size, rc.top + size, rc.right, rc.bottom - size}, color);
}

void CRenderEngine::DrawSkinText(HDC hDC, CPaintManagerUI* manager, const RECT& rc, const std::wstring& text,
                                 DWORD color, int font, UINT style) {
    if (text.empty() || manager == nullptr) {
        return;
    }
    RECT area = rc;
    ScopedSelect selected(hDC, manager->GetFont(font));
    // The mode and colour are restored afterwards, and ScopedSelect restores the font, so the
    // caller's DC is left as it was.
    const int previousMode = SetBkMode(hDC, TRANSPARENT);
    const COLORREF previousColor = SetTextColor(hDC, ToColorRef(color));
    DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &area, style | DT_NOPREFIX);
    SetTextColor(hDC, previousColor);
    SetBkMode(hDC, previousMode);
}

SIZE CRenderEngine::MeasureText(HDC hDC, CPaintManagerUI* manager, const std::wstring& text, int font, UINT style) {
    SIZE size{};
    if (hDC == nullptr || manager == nullptr || text.empty()) {
        return size;
    }
    RECT area{0, 0, 9999, 9999};
    // Without word breaks the text is measured as one line.
    if ((style & DT_WORDBREAK) == 0) {
        style |= DT_SINGLELINE;
    }
    ScopedSelect selected(hDC, manager->GetFont(font));
    // Alignment and ellipsis flags are removed because they do not change the size, and
    // DT_CALCRECT makes DrawTextW set the area without drawing.
    DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &area,
              (style & ~static_cast<UINT>(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_END_ELLIPSIS)) |
                  DT_CALCRECT | DT_NOPREFIX);
    size.cx = area.right - area.left;
    size.cy = area.bottom - area.top;
    return size;
}

}  // namespace DuiLib
