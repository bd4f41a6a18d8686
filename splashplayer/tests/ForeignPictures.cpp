/*
 * Writes pictures that are not PNGs to files for tests: an empty enhanced metafile whose frame has
 * a chosen size, and a picture of one colour saved through the GDI+ encoder for a given MIME type.
 * WriteEncodedPicture starts GDI+ for its own span and hands the work to EncodeSolidPicture, which
 * finds the encoder's CLSID, clears a 32-bit ARGB bitmap to the colour and saves it. The bitmap
 * and its graphics context are held by handle wrappers, so every early return releases them.
 * WriteMetafile needs no GDI+: it records nothing and closes the file at once.
 */
#include "ForeignPictures.h"

#include "GdiPlusHandles.h"
#include "win32/GdiPlusSession.h"

#include <cstring>
#include <optional>
#include <vector>

using namespace Gdiplus::DllExports;

namespace splash_tests {

namespace {

std::optional<CLSID> EncoderFor(const wchar_t* mimeType) {
    UINT count = 0, bytes = 0;
    // The first call gives only the encoder count and the byte size of their descriptions; the
    // second fills a buffer of that size, whose strings live in the same buffer.
    if (GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return std::nullopt;
    std::vector<uint8_t> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        // The first encoder whose MIME type matches exactly is taken; a type no encoder has gives
        // nullopt and the write fails.
        if (codecs[i].MimeType != nullptr && std::wcscmp(codecs[i].MimeType, mimeType) == 0) return codecs[i].Clsid;
    }
    return std::nullopt;
}

// WriteEncodedPicture's work, with GDI+ started.
bool EncodeSolidPicture(const std::wstring& path, const wchar_t* mimeType, int width, int height, COLORREF colour) {
    const std::optional<CLSID> encoder = EncoderFor(mimeType);
    if (!encoder) return false;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok) {
        return false;
    }
    const splash::ImagePtr picture(bitmap);
    Gdiplus::GpGraphics* raw = nullptr;
    if (GdipGetImageGraphicsContext(bitmap, &raw) != Gdiplus::Ok) return false;
    {
        const splash::GraphicsPtr graphics(raw);
        // COLORREF keeps red in its lowest byte, while ARGB wants alpha, red, green, blue from
        // high to low: RGB(255, 128, 0) becomes 0xFFFF8000, opaque.
        const Gdiplus::ARGB argb = 0xFF000000u | static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16 |
                                   static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8 | GetBValue(colour);
        if (GdipGraphicsClear(graphics.get(), argb) != Gdiplus::Ok) return false;
    }
    // The graphics context was released when the block above closed, before the bitmap is saved.
    return GdipSaveImageToFile(bitmap, path.c_str(), &*encoder, nullptr) == Gdiplus::Ok;
}

}  // namespace

bool WriteMetafile(const std::wstring& path, int widthMm, int heightMm) {
    const RECT frame{0, 0, widthMm * 100, heightMm * 100};  // in hundredths of a millimetre
    // The frame is given in hundredths of a millimetre: 20 x 10 mm gives 2000 x 1000.
    HDC recorder = CreateEnhMetaFileW(nullptr, path.c_str(), &frame, nullptr);
    if (recorder == nullptr) return false;
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    if (metafile == nullptr) return false;
    // Deleting the handle frees only the in-memory metafile; the recorded file stays on disk.
    DeleteEnhMetaFile(metafile);
    return true;
}

bool WriteEncodedPicture(const std::wstring& path, const wchar_t* mimeType, int width, int height, COLORREF colour) {
    // GDI+ for this encoding alone: the callers need not have started it.
    const win32::GdiPlusSession gdiPlus;
    return gdiPlus.Started() && EncodeSolidPicture(path, mimeType, width, height, colour);
}

}  // namespace splash_tests
