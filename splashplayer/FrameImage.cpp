#include "FrameImage.h"

#include "StillPng.h"

#include <objbase.h>

#include <cstring>
#include <memory>

namespace splash {

namespace {

struct StreamReleaser {
    void operator()(IStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, StreamReleaser>;

struct GlobalFreer {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
using GlobalMemory = std::unique_ptr<void, GlobalFreer>;

// A stream over a copy of the bytes that it owns, since GDI+ may go on reading it after the load
// has returned. (Wine's SHCreateMemStream makes GDI+ take twice as long to decode from it.)
StreamPtr StreamOver(const std::vector<uint8_t>& bytes) {
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!memory) return {};
    void* target = GlobalLock(memory.get());
    if (target == nullptr) return {};
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory.get());
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory.get(), TRUE, &stream)) || stream == nullptr) return {};
    memory.release();  // the stream frees it now
    return StreamPtr(stream);
}

}  // namespace

ImagePtr OpenFrameImage(const std::wstring& path, const std::function<void()>& betweenReadAndDecode) {
    std::optional<std::vector<uint8_t>> png = ReadFrameFile(path);
    if (!png || !KeepStillPng(*png)) return {};
    if (betweenReadAndDecode) betweenReadAndDecode();

    const StreamPtr stream = StreamOver(*png);
    if (!stream) return {};
    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromStream(stream.get(), &image) != Gdiplus::Ok) return {};
    return ImagePtr(image);
}

}  // namespace splash
