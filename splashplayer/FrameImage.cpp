#include "FrameImage.h"

#include "KernelHandle.h"
#include "PngFrameHeader.h"

namespace splash {

ImagePtr OpenFrameImage(const std::wstring& path, const std::function<void()>& betweenReadAndDecode) {
    const KernelHandle file = OwnFileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    uint8_t header[kPngSizeBytes];
    DWORD read = 0;
    if (!ReadFile(file.get(), header, sizeof header, &read, nullptr)) return {};
    if (!ReadPngFrameSize(header, read)) return {};
    if (betweenReadAndDecode) betweenReadAndDecode();

    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromFile(path.c_str(), &image) != Gdiplus::Ok) return {};
    return ImagePtr(image);
}

}  // namespace splash
