#include "Y4mFrameIndex.h"

#include <algorithm>
#include <cstring>

#include "win32/FileWindow.h"

namespace slidekernel {
namespace {

// Frames smaller than this are read a block at a time, many to a read; a larger frame's
// header is read alone and its samples are skipped.
constexpr size_t kBlockBytes = size_t{1} << 20;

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
    // Frame headers close together cost one read.
    win32::FileWindow window(file, size, longestFrame < kBlockBytes ? kBlockBytes : kLineBytes);
    for (long long at = dataStart; at != size;) {
        // Anything but a whole frame here means the file is damaged or cut short.
        size_t available = 0;
        const char* line = reinterpret_cast<const char*>(window.From(at, kLineBytes, available));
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
