#include "Y4mFrameIndex.h"

#include <algorithm>
#include <cstring>

namespace slidekernel {
namespace {

// Frames smaller than this are read a block at a time, many to a read; a larger frame's
// header is read alone and its samples are skipped.
constexpr size_t kBlockBytes = size_t{1} << 20;

// The part of a file read last, so that frame headers close together cost one read.
class BlockWindow {
public:
    BlockWindow(FILE* file, long long size, size_t readBytes)
        : file_(file), size_(size), block_(readBytes) {}

    // The bytes from `at` on, at least `want` of them (fewer only at the end of the file);
    // null when they cannot be read.
    const char* From(long long at, size_t want, size_t& available) {
        const long long end = std::min<long long>(size_, at + static_cast<long long>(want));
        if (at < start_ || end > start_ + static_cast<long long>(length_)) {
            const size_t length = static_cast<size_t>(std::min<long long>(size_ - at, static_cast<long long>(block_.size())));
            if (_fseeki64(file_, at, SEEK_SET) != 0 || std::fread(block_.data(), 1, length, file_) != length) {
                return nullptr;
            }
            start_ = at;
            length_ = length;
        }
        available = static_cast<size_t>(start_ + static_cast<long long>(length_) - at);
        return block_.data() + (at - start_);
    }

private:
    FILE* file_;
    long long size_;
    std::vector<char> block_;
    long long start_ = 0;
    size_t length_ = 0;
};

}  // namespace

bool IsY4mFrameHeader(const char* line, size_t length) {
    return length >= 5 && std::memcmp(line, "FRAME", 5) == 0 && (length == 5 || line[5] == ' ');
}

void Y4mFrameIndex::Add(long long offset) {
    if (rest_.empty()) {
        if (regular_ == 0) first_ = offset;
        if (regular_ == 1) stride_ = offset - first_;
        if (regular_ < 2 || offset == first_ + static_cast<long long>(regular_) * stride_) {
            ++regular_;
            return;
        }
    }
    rest_.push_back(offset);
}

bool IndexY4mFrames(FILE* file, long long dataStart, long long size, size_t frameBytes, size_t maxFrames,
                    Y4mFrameIndex& index) {
    if (dataStart < 0 || size < dataStart) return false;
    const size_t longestFrame = frameBytes + kMaxY4mLine + 1;
    // Even frame headers of the longest kind would leave more frames than may be: refused unread.
    if (static_cast<unsigned long long>(size - dataStart) / longestFrame > maxFrames) return false;
    constexpr size_t kLineBytes = kMaxY4mLine + 1;
    BlockWindow window(file, size, longestFrame < kBlockBytes ? kBlockBytes : kLineBytes);
    for (long long at = dataStart; at != size;) {
        // Anything but a whole frame here means the file is damaged or cut short.
        size_t available = 0;
        const char* line = window.From(at, kLineBytes, available);
        if (line == nullptr) return false;
        const void* end = std::memchr(line, '\n', std::min(available, kLineBytes));
        if (end == nullptr) return false;
        const size_t lineLength = static_cast<size_t>(static_cast<const char*>(end) - line);
        if (!IsY4mFrameHeader(line, lineLength)) return false;
        const long long samples = at + static_cast<long long>(lineLength) + 1;
        if (static_cast<unsigned long long>(size - samples) < frameBytes) return false;
        if (index.Count() >= maxFrames) return false;
        index.Add(samples);
        at = samples + static_cast<long long>(frameBytes);
    }
    return index.Count() > 0;
}

}  // namespace slidekernel
