/*
 * Serves reads of a file from one block held in memory. A read that fits in the bytes already held
 * costs no I/O; any other read refills the block from the asked offset.
 */
#include "win32/FileWindow.h"

#include <algorithm>

namespace win32 {

// A negative size is taken as an empty file, and a zero block as one byte.
FileWindow::FileWindow(FILE* file, long long size, size_t blockBytes)
    : file_(file), size_(size < 0 ? 0 : size), block_(blockBytes == 0 ? 1 : blockBytes) {}

const uint8_t* FileWindow::Read(long long at, size_t want, size_t& available) {
    available = 0;
    if (at < 0 || at >= size_) return nullptr;
    const long long left = size_ - at;
    const long long end = at + std::min<long long>(left, static_cast<long long>(std::min(want, block_.size())));
    if (at < start_ || end > start_ + static_cast<long long>(length_)) {
        const size_t length = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(block_.size())));
        if (_fseeki64(file_, at, SEEK_SET) != 0 || std::fread(block_.data(), 1, length, file_) != length) {
            // After a failed refill, none of the earlier bytes are reused.
            length_ = 0;
            return nullptr;
        }
        start_ = at;
        length_ = length;
    }
    // The count runs to the end of the held block, so it can exceed want: with 30..93 held,
    // Read(40, 8) gives 54.
    available = static_cast<size_t>(start_ + static_cast<long long>(length_) - at);
    return block_.data() + (at - start_);
}

}  // namespace win32
