#include "FrameImage.h"

#include "StillPng.h"

#include <objidl.h>
#include <shlwapi.h>

#include <memory>

namespace splash {

namespace {

struct StreamReleaser {
    void operator()(IStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, StreamReleaser>;

}  // namespace

ImagePtr OpenFrameImage(const std::wstring& path, const std::function<void()>& betweenReadAndDecode) {
    std::optional<std::vector<uint8_t>> png = ReadFrameFile(path);
    if (!png || !KeepStillPng(*png)) return {};
    if (betweenReadAndDecode) betweenReadAndDecode();

    // The stream holds a copy of its own, which GDI+ may keep reading after this returns.
    const StreamPtr stream(SHCreateMemStream(png->data(), static_cast<UINT>(png->size())));
    if (!stream) return {};
    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromStream(stream.get(), &image) != Gdiplus::Ok) return {};
    return ImagePtr(image);
}

}  // namespace splash
