#pragma once
// Drawing for the kit: skin images decoded to premultiplied 32-bit bitmaps and drawn with alpha
// and nine-grid corners, colours, borders and text in the skin's fonts.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "windowkit/GdiHandles.h"

namespace DuiLib {

class CPaintManagerUI;

// A loaded image: a top-down 32-bit DIB section with premultiplied alpha.
struct TImageInfo {
    BitmapHandle hBitmap;
    int nX = 0;  // width
    int nY = 0;  // height
    bool alpha = false;  // some pixel is not fully opaque
};

// Parsed image descriptor of a skin attribute: either a bare name or
// "file='name' corner='l,t,r,b' source='l,t,r,b' fade='0..255' hole='true'".
struct TDrawImageInfo {
    std::wstring file;
    RECT source{};  // empty: the whole image
    RECT corner{};
    BYTE fade = 255;
    bool hole = false;
};

class CRenderEngine {
public:
    // Loads an image the way every skin image is loaded. Without `type`, a relative name is
    // looked for in the resource package first and then as a file under the resource path; with
    // `type`, `name` names a resource of that type in the kit's module. Pixels of the colour
    // `mask` (0xFFRRGGBB; a top byte other than 0xFF means no mask) become transparent. Null when
    // nothing loads.
    static std::unique_ptr<TImageInfo> LoadSkinImage(const std::wstring& name, LPCWSTR type = nullptr,
                                                     DWORD mask = 0);
    // Decodes PNG, BMP, JPEG... bytes to a premultiplied bitmap.
    static std::unique_ptr<TImageInfo> DecodeImage(const BYTE* data, size_t size, DWORD mask = 0);

    // Nine-grid drawing of `rcBmpPart` of the bitmap into `rc`, clipped to `rcPaint`: the corners
    // keep their size, the edges and centre are stretched; `hole` leaves the centre out.
    static void DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rc, const RECT& rcPaint,
                          const RECT& rcBmpPart, const RECT& rcCorners, bool alpha, BYTE fade = 255,
                          bool hole = false);
    // Draws an image descriptor through the manager's image cache; false when it has no image.
    static bool DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& rc, const RECT& rcPaint,
                                const std::wstring& descriptor);
    static TDrawImageInfo ParseImageString(const std::wstring& descriptor);

    // A top-down 32-bit DIB section; `bits` receives its pixels. Empty when it cannot be made.
    static BitmapHandle CreateDib32(HDC hDC, int width, int height, void** bits);

    // Fills with an ARGB colour, blending when it is not opaque.
    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    static void DrawRect(HDC hDC, const RECT& rc, int size, DWORD color);

    // Draws text with DrawText `style` flags in the manager's font `font` (-1: the default font).
    static void DrawSkinText(HDC hDC, CPaintManagerUI* manager, const RECT& rc, const std::wstring& text,
                             DWORD color, int font, UINT style);
    // Pixel extent of `text` as DrawSkinText would lay it out (DT_SINGLELINE unless `style`
    // says otherwise).
    static SIZE MeasureText(HDC hDC, CPaintManagerUI* manager, const std::wstring& text, int font,
                            UINT style);
};

}  // namespace DuiLib
