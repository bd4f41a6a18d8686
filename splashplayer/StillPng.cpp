#include "StillPng.h"

#include "PngFrameHeader.h"

#include "win32/ByteOrder.h"

#include <cstring>

namespace splash {

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkFrameBytes = 12;  // length, type and CRC around a chunk's data
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

struct KeptChunk {
    char type[5];
    uint32_t maxLength;
};

// What a decoder needs for a still picture, each up to the longest length it can rightly have;
// a longer one is left out like any other chunk. IHDR is taken as the first chunk only.
constexpr KeptChunk kKeptChunks[] = {{"PLTE", 768}, {"tRNS", 256}, {"IDAT", kMaxChunkLength},
                                     {"gAMA", 4},   {"cHRM", 32},  {"sRGB", 1},
                                     {"sBIT", 4}};

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

bool IsKept(const uint8_t* type, uint32_t length) {
    for (const KeptChunk& kept : kKeptChunks) {
        if (IsType(type, kept.type)) return length <= kept.maxLength;
    }
    return false;
}

}  // namespace

bool KeepStillPng(std::vector<uint8_t>& png) {
    const uint8_t* bytes = png.data();
    const size_t size = png.size();
    if (!ReadPngFrameSize(bytes, size)) return false;
    // Kept chunks only ever move toward the front, so they are copied down within the buffer.
    size_t kept = kSignatureBytes;
    size_t at = kSignatureBytes;
    bool hasData = false;
    for (size_t chunks = 0; chunks < kMaxPngChunks; ++chunks) {
        if (size - at < kChunkFrameBytes) return false;
        const uint32_t length = win32::ReadBigEndian32(bytes + at);
        if (length > kMaxChunkLength || length > size - at - kChunkFrameBytes) return false;
        const uint8_t* type = bytes + at + 4;
        const size_t whole = kChunkFrameBytes + length;
        if (IsType(type, "IEND")) {
            if (!hasData) return false;
            static constexpr uint8_t kEnd[kChunkFrameBytes] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
            std::memcpy(png.data() + kept, kEnd, sizeof kEnd);
            png.resize(kept + sizeof kEnd);
            return true;
        }
        // The type is read before the move: a kept chunk may land on the bytes `type` points into.
        hasData = hasData || IsType(type, "IDAT");
        if (at == kSignatureBytes || IsKept(type, length)) {
            std::memmove(png.data() + kept, bytes + at, whole);
            kept += whole;
        }
        at += whole;
    }
    return false;
}

}  // namespace splash
