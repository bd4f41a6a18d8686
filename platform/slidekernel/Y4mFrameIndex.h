#pragma once
#include <cstddef>
#include <cstdio>
#include <vector>

namespace slidekernel {

// Where each frame's samples start in a YUV4MPEG2 file. Frames that follow one another at one
// stride (every frame header alike, as writers make them) are kept as a start and a stride,
// so a clip of millions of frames costs no more memory than one of two.
class Y4mFrameIndex {
public:
    size_t Count() const { return regular_ + rest_.size(); }
    long long At(size_t index) const {
        return index < regular_ ? first_ + static_cast<long long>(index) * stride_ : rest_[index - regular_];
    }
    void Add(long long offset);

private:
    long long first_ = 0;
    long long stride_ = 0;
    size_t regular_ = 0;  // frames at first_ + i * stride_
    std::vector<long long> rest_;  // the frames after the first that broke the stride
};

// Reads the frame headers from `dataStart` to the end of a file of `size` bytes, each followed
// by `frameBytes` of samples, in blocks. False, with `index` unusable, when anything but a whole
// frame is found, when there is no frame, or when there are more than `maxFrames`; a file too
// long for that even with the longest frame headers is refused before it is read.
bool IndexY4mFrames(FILE* file, long long dataStart, long long size, size_t frameBytes, size_t maxFrames,
                    Y4mFrameIndex& index);

// The longest frame header line, without its line end; a longer one means a damaged file.
constexpr size_t kMaxY4mLine = 1024;

// True when the `length` bytes of `line` (its line end left out) are a frame header: "FRAME"
// alone or followed by a blank and its parameters.
bool IsY4mFrameHeader(const char* line, size_t length);

}  // namespace slidekernel
