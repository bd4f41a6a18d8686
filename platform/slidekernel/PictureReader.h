#pragma once
#include <memory>
#include <string>

#include "MediaSource.h"

namespace slidekernel {

// A PNG, BMP or JPEG picture: a medium of one frame, shown at every time, without duration.
// Opening reads only the header; the pixels are decoded once, when the frame is first asked
// for, and kept at the draw size when that is smaller.
class PictureReader final : public MediaSource {
public:
    // Empty when the file is not a picture that stb_image can read, or has more pixels than
    // the engine will decode (kMaxPicturePixels).
    static std::unique_ptr<PictureReader> Open(const std::string& utf8Path);
    void SetDrawSize(int width, int height) override;
    // False when the pixels cannot be decoded.
    bool FrameAt(double timeMs, BgraImage& frame) override;

    // 8192 x 8192: at four bytes a pixel 256 MiB, and the decoder needs about as much again
    // while it works; more would not fit a 32-bit process with any certainty.
    static constexpr long long kMaxPicturePixels = 8192LL * 8192;

private:
    explicit PictureReader(std::string path) : path_(std::move(path)) {}
    bool Decode();

    std::string path_;
    int channels_ = 4;  // as the header tells
    int drawWidth_ = 0;
    int drawHeight_ = 0;
    bool decoded_ = false;
    bool failed_ = false;
    BgraImage picture_;
};

}  // namespace slidekernel
