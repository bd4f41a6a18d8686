#include "PictureStructure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "JpegTableCheck.h"
#include "win32/ByteOrder.h"
#include "win32/FileWindow.h"

namespace slidekernel {
namespace {

// How much of the file one read takes in.
constexpr size_t kBlockBytes = 64 * 1024;

// Walks the file front to back through a window on it, so that a JPEG's coded data can be
// walked byte by byte without a call per byte.
class Cursor {
public:
    Cursor(FILE* file, long long size) : window_(file, size, kBlockBytes) {}

    void Rewind() { next_ = 0; }
    long long Position() const { return next_; }
    long long Left() const { return window_.Size() - next_; }

    bool Next(uint8_t& byte) {
        if (next_ < heldAt_ || next_ >= heldAt_ + static_cast<long long>(held_)) {
            held_ = 0;
            bytes_ = window_.From(next_, 1, held_);
            if (bytes_ == nullptr) return false;
            heldAt_ = next_;
        }
        byte = bytes_[next_ - heldAt_];
        ++next_;
        return true;
    }

    bool Read(uint8_t* out, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (!Next(out[i])) return false;
        }
        return true;
    }

    bool Skip(long long count) {
        if (count < 0 || count > Left()) return false;
        next_ += count;
        return true;
    }

private:
    win32::FileWindow window_;
    // The bytes from heldAt_ on that the window gave last: valid until it is asked again.
    const uint8_t* bytes_ = nullptr;
    long long heldAt_ = 0;
    size_t held_ = 0;
    long long next_ = 0;
};

// Signature, then chunks of length, type, data and CRC: IHDR first, IEND last.
bool PngIsWhole(Cursor& in) {
    if (!in.Skip(8)) return false;
    for (bool first = true;; first = false) {
        uint8_t head[8];
        if (!in.Read(head, sizeof head)) return false;
        const uint32_t length = win32::ReadBigEndian32(head);
        if (first && std::memcmp(head + 4, "IHDR", 4) != 0) return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        // The data and the CRC must be in the file before anything is allocated for them.
        if (length > 0x7FFFFFFFu || !in.Skip(static_cast<long long>(length) + 4)) return false;
    }
}

// File header, info header, then rows of pixels padded to four bytes from the pixel offset;
// the last row needs no padding. Only the uncompressed layouts, which are the ones decoded.
bool BmpIsWhole(Cursor& in) {
    uint8_t header[54] = {};
    if (!in.Read(header, 18)) return false;
    const uint32_t pixelOffset = win32::ReadLittleEndian32(header + 10);
    const uint32_t infoSize = win32::ReadLittleEndian32(header + 14);
    long long width = 0;
    long long height = 0;
    unsigned bitsPerPixel = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        if (!in.Read(header + 18, 8)) return false;
        width = win32::ReadLittleEndian16(header + 18);
        height = win32::ReadLittleEndian16(header + 20);
        bitsPerPixel = win32::ReadLittleEndian16(header + 24);
    } else if (infoSize >= 40) {
        if (!in.Read(header + 18, 36)) return false;
        width = static_cast<int32_t>(win32::ReadLittleEndian32(header + 18));
        height = static_cast<int32_t>(win32::ReadLittleEndian32(header + 22));
        bitsPerPixel = win32::ReadLittleEndian16(header + 28);
        compression = win32::ReadLittleEndian32(header + 30);
    } else {
        return false;
    }
    if (height < 0) height = -height;  // rows top down
    if (width <= 0 || height <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32) return false;
    if (compression != 0 && compression != 3) return false;
    // Widths and heights of 31 bits make rows of up to 2^36 bits and pixels past 2^63 bytes,
    // so the rows before the last are counted against what the file holds, not multiplied out.
    const long long rowBits = width * bitsPerPixel;
    const long long stride = (rowBits + 31) / 32 * 4;
    const long long forEarlierRows = in.Position() + in.Left() - pixelOffset - (rowBits + 7) / 8;
    return forEarlierRows >= 0 && height - 1 <= forEarlierRows / stride;
}

bool IsRestart(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// The marker after a 0xFF (fill bytes skipped); false when the file ends first.
bool MarkerAfterFF(Cursor& in, uint8_t& marker) {
    do {
        if (!in.Next(marker)) return false;
    } while (marker == 0xFF);
    return true;
}

// Coded data of a scan run to the next marker; 0xFF 0x00 is a coded 0xFF and restart
// markers belong to the scan.
bool MarkerAfterScan(Cursor& in, uint8_t& marker) {
    for (;;) {
        uint8_t byte = 0;
        if (!in.Next(byte)) return false;
        if (byte != 0xFF) continue;
        if (!MarkerAfterFF(in, marker)) return false;
        if (marker != 0x00 && !IsRestart(marker)) return true;
    }
}

bool IsFrameHeader(uint8_t marker) {
    // Start-of-frame markers: 0xC0 to 0xCF but the Huffman table (C4), the reserved one (C8)
    // and the arithmetic-coding conditioning (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(uint8_t frameMarker) { return (frameMarker & 0x03) == 0x02; }

// Counts the scans of a JPEG against kMaxJpegScans and, once a frame header has told the
// picture's size, against kMaxJpegScanPixels; a sequential frame against its components.
class ScanCount {
public:
    void Frame(uint8_t marker, long long width, long long height, int components) {
        pixels_ = std::max(pixels_, width * height);
        if (!IsProgressive(marker)) limit_ = std::min(limit_, std::max(components, 1));
    }
    bool Add() {
        ++scans_;
        return scans_ <= limit_ && scans_ * pixels_ <= kMaxJpegScanPixels;
    }

private:
    long long scans_ = 0;
    long long pixels_ = 0;
    int limit_ = kMaxJpegScans;
};

// Start of image, then segments each with its length, each scan followed by its coded data,
// up to the end-of-image marker. Bytes between segments that are no marker are passed over,
// as the decoder does. The segments that the decoder builds tables from, or decodes through
// them, are read whole and checked as it will take them.
bool JpegIsWhole(Cursor& in) {
    uint8_t start[2];
    if (!in.Read(start, 2) || start[0] != 0xFF || start[1] != 0xD8) return false;
    uint8_t marker = 0;
    bool pending = false;  // a marker already read at the end of a scan
    ScanCount scans;
    JpegTableCheck tables;
    std::vector<uint8_t> segment;
    for (;;) {
        if (!pending) {
            uint8_t byte = 0;
            do {
                if (!in.Next(byte)) return false;
            } while (byte != 0xFF);
            if (!MarkerAfterFF(in, marker)) return false;
        }
        pending = false;
        if (marker == 0xD9) return tables.Complete();
        if (marker == 0x00 || marker == 0x01 || IsRestart(marker)) continue;  // no length follows
        uint8_t length[2];
        if (!in.Read(length, 2)) return false;
        const long long segmentLength = win32::ReadBigEndian16(length);
        if (segmentLength < 2) return false;
        const bool frame = IsFrameHeader(marker);
        if (!frame && marker != 0xC4 && marker != 0xDB && marker != 0xDA) {
            if (!in.Skip(segmentLength - 2)) return false;
            continue;
        }
        segment.resize(static_cast<size_t>(segmentLength - 2));
        if (!in.Read(segment.data(), segment.size())) return false;
        if (frame) {
            // Sample precision, the height, the width and the number of components first.
            if (!tables.Frame(marker, segment.data(), segment.size())) return false;
            scans.Frame(marker, win32::ReadBigEndian16(segment.data() + 3), win32::ReadBigEndian16(segment.data() + 1),
                        segment[5]);
        } else if (marker == 0xC4) {
            if (!tables.HuffmanTables(segment.data(), segment.size())) return false;
        } else if (marker == 0xDB) {
            if (!tables.QuantisationTables(segment.data(), segment.size())) return false;
        } else {
            if (!tables.Scan(segment.data(), segment.size()) || !scans.Add() || !MarkerAfterScan(in, marker)) {
                return false;
            }
            pending = true;
        }
    }
}

}  // namespace

bool PictureIsWhole(FILE* file, long long size) {
    Cursor in(file, size);
    uint8_t signature[4] = {};
    if (size < 4 || !in.Read(signature, 4)) return false;
    in.Rewind();
    if (signature[0] == 0x89 && signature[1] == 'P' && signature[2] == 'N' && signature[3] == 'G') return PngIsWhole(in);
    if (signature[0] == 'B' && signature[1] == 'M') return BmpIsWhole(in);
    if (signature[0] == 0xFF && signature[1] == 0xD8) return JpegIsWhole(in);
    return false;
}

}  // namespace slidekernel
