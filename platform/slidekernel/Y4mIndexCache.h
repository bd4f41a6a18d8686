#pragma once
#include <cstddef>
#include <memory>

#include "FileIdentity.h"
#include "Y4mFrameIndex.h"

namespace slidekernel {

// The frame indexes of the YUV4MPEG2 files this process has read. One run opens its clip
// several times (information, scene, key colour, export); each open after the first finds the
// index here instead of reading every frame header again. An index is found only for the same
// file at the same length and last write time, read with the same layout, so a file changed
// since is indexed anew.
struct Y4mIndexKey {
    FileVersion file;
    long long dataStart = 0;
    size_t frameBytes = 0;

    bool operator==(const Y4mIndexKey& other) const {
        return file == other.file && dataStart == other.dataStart && frameBytes == other.frameBytes;
    }
};

std::shared_ptr<const Y4mFrameIndex> FindY4mIndex(const Y4mIndexKey& key);
// Keeps the index of the latest few files; the oldest goes first.
void KeepY4mIndex(const Y4mIndexKey& key, std::shared_ptr<const Y4mFrameIndex> index);

}  // namespace slidekernel
