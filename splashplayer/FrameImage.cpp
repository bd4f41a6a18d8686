#include "FrameImage.h"

#include "PngFrameHeader.h"

namespace splash {

FrameImage FrameImage::Open(const std::wstring& path) {
    FrameImage frame;
    frame.file_ = OwnFileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!frame.file_) return {};
    uint8_t header[kPngSizeBytes];
    DWORD read = 0;
    if (!ReadFile(frame.file_.get(), header, sizeof header, &read, nullptr)) return {};
    if (!ReadPngFrameSize(header, read)) return {};

    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromFile(path.c_str(), &image) != Gdiplus::Ok) return {};
    frame.image_.reset(image);
    return frame;
}

}  // namespace splash
