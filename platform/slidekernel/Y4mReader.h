#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FileAccess.h"
#include "MediaSource.h"
#include "Y4mFrameIndex.h"

namespace slidekernel {

// An uncompressed YUV4MPEG2 video with 4:2:0, 4:2:2, 4:4:4 or mono samples of 8 bits, or of 9
// to 16 bits (two bytes each, reduced to 8 bits when read); video range unless tagged full
// range. The frames are indexed at the first open of the file, so a frame is one seek and one
// read; each read finds its frame header where the index puts it, or indexes the file anew.
class Y4mReader final : public MediaSource {
public:
    // Empty when the file is not a readable YUV4MPEG2 video of whole frames: at least one, and
    // nothing after the last but another whole frame (a damaged frame header or a frame cut
    // off refuses the file, since the stream carries no length that would tell what is lost).
    static std::unique_ptr<Y4mReader> Open(const std::string& utf8Path);

    // How many times this process has read a file's frame headers to index them; an open that
    // finds the index of the unchanged file already made does not count.
    static unsigned long long FilesIndexed();

    int FrameCount() const { return static_cast<int>(frames_->Count()); }
    bool ReadFrame(int index, BgraImage& frame);
    bool FrameAt(double timeMs, BgraImage& frame) override;

private:
    explicit Y4mReader(UniqueFile file) : file_(std::move(file)) {}
    bool ParseHeader(const std::string& header);
    bool ParseColourSpace(const std::string& colourSpace);
    bool IndexFrames();
    bool IndexFile(FILE* file);
    bool HeaderInPlace(int index);
    void ReduceToEightBits();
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
    bool fullRange_ = false;
    int sampleShift_ = 0;  // bits above 8 per sample; two bytes a sample when above 0
    size_t frameBytes_ = 0;
    long long dataStart_ = 0;
    std::shared_ptr<const Y4mFrameIndex> frames_;
    bool indexedAgain_ = false;  // the file has been indexed anew after a frame was not in place
    std::vector<uint8_t> samples_;
    int cachedIndex_ = -1;
    BgraImage cached_;
};

}  // namespace slidekernel
