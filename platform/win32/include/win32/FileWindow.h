#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace win32 {

// The part of an open file read last, so that reads close together cost one read of the file.
// The file is taken to be `size` bytes long; it is read only through this window while it lives.
class FileWindow {
public:
    FileWindow(FILE* file, long long size, size_t blockBytes);

    // The bytes from `at` on, at least `want` of them (or a whole block, when `want` is more),
    // fewer only at the end of the file; `available` says how many. Null when `at` is outside
    // the file or the file cannot be read.
    // The bytes stay valid until the next call.
    // A reader may ask once for every few bytes of the file (a frame header, say): the bytes
    // already held, the common case, are given inline.
    const uint8_t* From(long long at, size_t want, size_t& available) {
        const long long held = start_ + static_cast<long long>(length_);
        if (at >= start_ && at < held) {
            const size_t rest = static_cast<size_t>(held - at);
            if (rest >= want || held == size_) {
                available = rest;
                return block_.data() + (at - start_);
            }
        }
        return Read(at, want, available);
    }

    long long Size() const { return size_; }

private:
    // From() where the bytes held may not do.
    const uint8_t* Read(long long at, size_t want, size_t& available);

    FILE* file_;
    long long size_;
    std::vector<uint8_t> block_;
    long long start_ = 0;
    size_t length_ = 0;
};

}  // namespace win32
