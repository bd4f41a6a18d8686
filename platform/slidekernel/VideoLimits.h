#pragma once
#include <cmath>

namespace slidekernel {

// What a frame and a rate of the engine may be. The reader and the virtual video share these,
// so that every clip the reader opens is one the engine can compose at its own size and rate.

// A side of a frame: an 8192 x 8192 frame of four bytes a pixel is 256 MiB, and an export
// holds a few frames at once.
constexpr int kMaxFrameSide = 8192;

// At least a frame every ten seconds, at most a thousand a second: a rate outside would give
// one frame a length of years, or frames too short to show.
constexpr double kMinFrameRate = 0.1;
constexpr double kMaxFrameRate = 1000;

inline bool KeepableFrameRate(double framesPerSecond) {
    return std::isfinite(framesPerSecond) && framesPerSecond >= kMinFrameRate && framesPerSecond <= kMaxFrameRate;
}

}  // namespace slidekernel
