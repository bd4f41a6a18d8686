#pragma once
#include <memory>
#include <string>

#include "MediaSource.h"

namespace slidekernel {

// A PNG, BMP or JPEG picture: a medium of one frame, shown at every time, without duration.
class PictureReader final : public MediaSource {
public:
    // Empty when the file is not a picture that stb_image can decode.
    static std::unique_ptr<PictureReader> Open(const std::string& utf8Path);
    bool FrameAt(double timeMs, BgraImage& frame) override;

private:
    BgraImage picture_;
};

}  // namespace slidekernel
