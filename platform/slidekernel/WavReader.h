#pragma once
#include <memory>
#include <string>

#include "MediaSource.h"

namespace slidekernel {

// A RIFF WAVE sound: its format and length only; the engine writes no sound.
class WavReader final : public MediaSource {
public:
    // Empty when the file is not a WAVE file with a format and a data chunk.
    static std::unique_ptr<WavReader> Open(const std::string& utf8Path);
    bool FrameAt(double, BgraImage&) override { return false; }
};

}  // namespace slidekernel
