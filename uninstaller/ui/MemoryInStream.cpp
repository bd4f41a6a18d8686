/*
 * Gives the archive decoder a seekable stream over its own copy of a memory buffer. The decoder's
 * function table is filled with two static thunks that cast the table pointer back to this object,
 * which works because the object derives from that table. Reads stop at the end of the bytes, and
 * a seek that the 32-bit position cannot hold is refused.
 */
#include "MemoryInStream.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <limits>

MemoryInStream::MemoryInStream(const void* bytes, std::uint32_t length)
    : bytes_(static_cast<const std::uint8_t*>(bytes),
             static_cast<const std::uint8_t*>(bytes) + length),
      size_(length) {
    // The table must be filled before Stream() hands it to the decoder.
    ISeekInStream::Read = ReadThunk;
    ISeekInStream::Seek = SeekThunk;
}

SRes MemoryInStream::ReadThunk(ISeekInStreamPtr stream, void* destination, size_t* count) {
    return static_cast<MemoryInStream*>(const_cast<ISeekInStream*>(stream))
        ->ReadBytes(destination, count);
}

SRes MemoryInStream::SeekThunk(ISeekInStreamPtr stream, Int64* offset, ESzSeek origin) {
    return static_cast<MemoryInStream*>(const_cast<ISeekInStream*>(stream))->MoveTo(offset, origin);
}

SRes MemoryInStream::ReadBytes(void* destination, size_t* count) {
    // A seek may leave the position past the end, and then nothing is available. For example, size
    // 10, position 8 and a count of 5 copy 2 bytes and leave the position at 10.
    const std::uint32_t available = position_ < size_ ? size_ - position_ : 0;
    const size_t copied = std::min<size_t>(*count, available);
    if (copied != 0) {
        std::memcpy(destination, bytes_.data() + position_, copied);
    }
    position_ += static_cast<std::uint32_t>(copied);
    *count = copied;
    // At the end a read still succeeds, with a count of 0.
    return SZ_OK;
}

SRes MemoryInStream::MoveTo(Int64* offset, int origin) {
    Int64 base = 0;
    switch (origin) {
    case SZ_SEEK_SET:
        base = 0;
        break;
    case SZ_SEEK_CUR:
        base = position_;
        break;
    case SZ_SEEK_END:
        base = size_;
        break;
    default:
        return ERROR_INVALID_PARAMETER;
    }
    // A position the 32-bit counter cannot hold is refused rather than wrapped, which would
    // land the decoder on unrelated bytes.
    const Int64 highest = std::numeric_limits<std::uint32_t>::max();
    // For example, with SZ_SEEK_CUR at position 10, an offset of -10 gives 0 and an offset of -11
    // is refused. The nonzero result tells the decoder the seek failed.
    if (*offset < -base || *offset > highest - base) {
        return ERROR_INVALID_PARAMETER;
    }
    const Int64 target = base + *offset;
    position_ = static_cast<std::uint32_t>(target);
    *offset = target;
    return SZ_OK;
}
