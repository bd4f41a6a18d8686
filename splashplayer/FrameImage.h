#pragma once
#include "GdiPlusHandles.h"
#include "KernelHandle.h"

#include <string>

namespace splash {

// One frame file opened with GDI+ for drawing. GDI+ recognises a picture by its content and
// decodes it whole at whatever size it claims, so a few hundred bytes can cost gigabytes: the
// file must begin as a PNG of a size within the frame bounds before GDI+ sees it. The file stays
// open, shared for reading only, as long as the image, so what GDI+ decodes is what was checked.
class FrameImage {
public:
    // Empty when the file cannot be opened, is no PNG of a size the splash opens, or GDI+
    // cannot read it.
    static FrameImage Open(const std::wstring& path);

    Gdiplus::GpImage* Get() const { return image_.get(); }
    explicit operator bool() const { return image_ != nullptr; }

private:
    KernelHandle file_;  // declared before the image, so it is closed after it
    ImagePtr image_;
};

}  // namespace splash
