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
    const uint8_t* From(long long at, size_t want, size_t& available);

    long long Size() const { return size_; }

private:
    FILE* file_;
    long long size_;
    std::vector<uint8_t> block_;
    long long start_ = 0;
    size_t length_ = 0;
};

}  // namespace win32
