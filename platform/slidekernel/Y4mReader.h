#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FileAccess.h"
#include "MediaSource.h"

namespace slidekernel {

// An uncompressed YUV4MPEG2 video with 8-bit 4:2:0, 4:2:2, 4:4:4 or mono samples. The frames
// are indexed at open, so a frame is one seek and one read.
class Y4mReader final : public MediaSource {
public:
    // Empty when the file is not a readable YUV4MPEG2 video with at least one whole frame.
    static std::unique_ptr<Y4mReader> Open(const std::string& utf8Path);

    int FrameCount() const { return static_cast<int>(frameOffsets_.size()); }
    bool ReadFrame(int index, BgraImage& frame);
    bool FrameAt(double timeMs, BgraImage& frame) override;

private:
    explicit Y4mReader(UniqueFile file) : file_(std::move(file)) {}
    bool ParseHeader(const std::string& header);
    bool IndexFrames();
    void ToBgra(BgraImage& frame) const;

    UniqueFile file_;
    int width_ = 0;
    int height_ = 0;
    int rateNum_ = 25;
    int rateDen_ = 1;
    int aspectNum_ = 0;
    int aspectDen_ = 0;
    int chromaShiftX_ = 1;  // 4:2:0 unless the header says otherwise
    int chromaShiftY_ = 1;
    bool mono_ = false;
    size_t frameBytes_ = 0;
    long long dataStart_ = 0;
    std::vector<long long> frameOffsets_;
    std::vector<uint8_t> samples_;
    int cachedIndex_ = -1;
    BgraImage cached_;
};

}  // namespace slidekernel
