/*
 * Writes a 4:4:4 YUV4MPEG2 stream. Open writes the header line with size, rate ratio, field order
 * and aspect; each WriteFrame then writes "FRAME\n" followed by full Y, U and V planes; Close
 * flushes and closes. failed_ stays set once any write fails, until the next Open, so Close
 * reports a failure from any earlier frame.
 */
#include "Y4mWriter.h"

#include <cmath>
#include <cstdio>

#include "YuvColour.h"

namespace slidekernel {

// The denominators 1, 1001 and 1000 are tried in that order and the first within 1e-6 wins: 25
// gives 25:1, 23.976 gives 23976:1000 because 24000:1001 is 2.4e-5 off.
void FrameRateRatio(double framesPerSecond, int& num, int& den) {
    for (const int candidate : {1, 1001, 1000}) {
        const double n = std::round(framesPerSecond * candidate);
        if (std::fabs(n / candidate - framesPerSecond) < 1e-6) {
            num = static_cast<int>(n);
            den = candidate;
            return;
        }
    }
    num = static_cast<int>(std::round(framesPerSecond * 1000));
    den = 1000;
}

bool Y4mWriter::Open(const std::string& utf8Path, int width, int height, double framesPerSecond,
                     const PixelShape& shape) {
    file_ = OpenFile(utf8Path, L"wb");
    if (!file_) return false;
    width_ = width;
    height_ = height;
    failed_ = false;
    int num = 25;
    int den = 1;
    FrameRateRatio(framesPerSecond, num, den);
    // A negative fprintf result marks the stream failed.
    failed_ = std::fprintf(file_.get(), "YUV4MPEG2 W%d H%d F%d:%d I%c A%d:%d C444\n", width, height, num, den,
                           shape.fieldOrder, shape.aspectNum, shape.aspectDen) < 0;
    return !failed_;
}

bool Y4mWriter::WriteFrame(const BgraImage& frame) {
    // A size mismatch is refused without marking the stream failed.
    if (!file_ || frame.width != width_ || frame.height != height_) return false;
    const size_t plane = static_cast<size_t>(width_) * height_;
    // The Y plane comes first, then U, then V, each width times height bytes.
    planes_.resize(plane * 3);
    for (size_t i = 0; i < plane; ++i) {
        const uint8_t* pixel = frame.pixels.data() + i * 4;
        // The BGRA bytes are reordered to red, green, blue; alpha is dropped.
        const Yuv yuv = YuvFromRgb(pixel[2], pixel[1], pixel[0]);
        planes_[i] = static_cast<char>(yuv.y);
        planes_[plane + i] = static_cast<char>(yuv.u);
        planes_[2 * plane + i] = static_cast<char>(yuv.v);
    }
    if (std::fputs("FRAME\n", file_.get()) < 0 ||
        std::fwrite(planes_.data(), 1, planes_.size(), file_.get()) != planes_.size()) {
        failed_ = true;
    }
    return !failed_;
}

bool Y4mWriter::Close() {
    if (!file_) return false;
    if (std::fflush(file_.get()) != 0) failed_ = true;
    // Released first so the UniqueFile does not close the stream a second time.
    if (std::fclose(file_.release()) != 0) failed_ = true;
    return !failed_;
}

}  // namespace slidekernel
