#pragma once
#include <objidl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace splash {

struct StreamReleaser {
    void operator()(IStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, StreamReleaser>;

// A read-only stream over bytes it takes over, without copying them: GDI+ may go on reading a
// stream after the load has returned, so the stream owns what it serves. Writing, resizing,
// locking and cloning are refused. (A copy into global memory under CreateStreamOnHGlobal cost
// each decode a second copy of up to 64 MiB, and Wine's SHCreateMemStream makes GDI+ decode
// from it at half the speed.)
StreamPtr MakeByteStream(std::vector<uint8_t>&& bytes);

}  // namespace splash
