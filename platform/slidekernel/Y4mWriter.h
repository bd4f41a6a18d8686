#pragma once
#include <string>

#include "BgraImage.h"
#include "FileAccess.h"
#include "PixelShape.h"

namespace slidekernel {

// Writes an uncompressed YUV4MPEG2 video with 4:4:4 samples, so every output pixel keeps its
// own colour (no chroma shared between neighbours).
class Y4mWriter {
public:
    // Creates the file and writes the stream header; false when the file cannot be created.
    bool Open(const std::string& utf8Path, int width, int height, double framesPerSecond,
              const PixelShape& shape = {});
    // The frame must have the size given to Open.
    bool WriteFrame(const BgraImage& frame);
    // Flushes and closes; false when any write failed.
    bool Close();

private:
    UniqueFile file_;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    std::string planes_;
};

// A frame rate as the ratio the stream header holds: whole rates as n:1, NTSC-style rates as
// n:1001, anything else to a thousandth.
void FrameRateRatio(double framesPerSecond, int& num, int& den);

}  // namespace slidekernel
