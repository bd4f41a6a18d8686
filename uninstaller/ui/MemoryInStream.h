#pragma once
#include <cstdint>
#include <vector>

#include <7zTypes.h>

// The seekable input that the archive decoder reads an in-memory archive through. It keeps a
// private copy of the bytes, so the caller's buffer may go as soon as the stream is made.
class MemoryInStream : private ISeekInStream {
public:
    // Throws std::bad_alloc when the copy cannot be had.
    MemoryInStream(const void* bytes, std::uint32_t length);
    MemoryInStream(const MemoryInStream&) = delete;
    MemoryInStream& operator=(const MemoryInStream&) = delete;

    // The decoder's pair of stream operations over this stream.
    const ISeekInStream* Stream() const { return this; }

    std::uint32_t Size() const { return size_; }
    std::uint32_t Position() const { return position_; }

private:
    static SRes ReadThunk(ISeekInStreamPtr stream, void* destination, size_t* count);
    static SRes SeekThunk(ISeekInStreamPtr stream, Int64* offset, ESzSeek origin);
    SRes ReadBytes(void* destination, size_t* count);
    SRes MoveTo(Int64* offset, int origin);

    std::vector<std::uint8_t> bytes_;
    std::uint32_t size_;
    std::uint32_t position_ = 0;
};
