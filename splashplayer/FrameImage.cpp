/*
 * Reads and checks a frame file, cuts it down to its still picture, then has GDI+ decode those
 * same bytes from a memory stream; any failing step yields an empty ImagePtr.
 */
#include "FrameImage.h"

#include "ByteStream.h"
#include "PngImageData.h"
#include "StillPng.h"

namespace splash {

ImagePtr OpenFrameImage(const std::wstring& path, const std::function<void()>& betweenReadAndDecode) {
    std::optional<std::vector<uint8_t>> png = ReadFrameFile(path);
    if (!png || !KeepStillPng(*png) || !PngImageDataFits(*png)) return {};
    // The hook runs only once every check has passed.
    if (betweenReadAndDecode) betweenReadAndDecode();

    const StreamPtr stream = MakeByteStream(std::move(*png));
    if (!stream) return {};
    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromStream(stream.get(), &image) != Gdiplus::Ok) return {};
    return ImagePtr(image);
}

}  // namespace splash
