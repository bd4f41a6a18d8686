/*
 * Builds PNG test images. Small ones are encoded in memory by stb_image_write from RGBA pixels and
 * then written whole. WriteLargeGreyPng instead streams an uncompressed grey image straight to the
 * file through ChunkWriter, computing the chunk CRC and the zlib Adler-32 as it goes. PngChunk
 * returns a single chunk as bytes, with its length and CRC.
 */
#include "testing/PngFixture.h"

#include "testing/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace testing_support {

namespace {
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Computes the reflected CRC-32 used by PNG from a table built on the first call. Passing an
// earlier result as crc continues the CRC over more bytes, because the inversions on entry and on
// exit undo each other.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes bytes to the file and adds them to the running chunk CRC.
struct ChunkWriter {
    FILE* file;
    uint32_t crc = 0;
    bool ok = true;
    // Length and CRC fields pass counted as false, because a chunk's CRC covers only its type and
    // data. Once ok is false, the short-circuit skips all later writes.
    void Write(const std::vector<uint8_t>& bytes, bool counted = true) {
        if (counted) crc = Crc32(crc, bytes.data(), bytes.size());
        ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    void Chunk(const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> head;
        PutBig32(head, static_cast<uint32_t>(data.size()));
        Write(head, false);
        // The CRC is reset after the length so that it starts at the chunk type.
        crc = 0;
        Write(std::vector<uint8_t>(type, type + 4));
        Write(data);
        std::vector<uint8_t> tail;
        PutBig32(tail, crc);
        Write(tail, false);
    }
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
}  // namespace

std::vector<uint8_t> SolidRgbaPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Rows are packed with no padding, at four bytes per pixel in R, G, B, A order.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

namespace {
// The PNG of the given pixels; empty on failure.
std::string EncodeRgbaPng(int width, int height, const std::vector<uint8_t>& pixels) {
    // Pixel buffers whose size is not width × height × 4 are rejected.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) return {};
    std::string png;
    // The row stride is width × 4, and AppendBytes adds each piece that stb emits to png.
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4)) return {};
    return png;
}
}  // namespace

bool WriteRgbaPng(const std::wstring& path, int width, int height, const std::vector<uint8_t>& pixels) {
    const std::string png = EncodeRgbaPng(width, height, pixels);
    return !png.empty() && WriteFileBytes(path, png);
}

bool WriteSolidPng(const std::wstring& path, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a) {
    return WriteRgbaPng(path, width, height, SolidRgbaPixels(width, height, r, g, b, a));
}

std::string SolidPngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (width <= 0 || height <= 0) return {};
    return EncodeRgbaPng(width, height, SolidRgbaPixels(width, height, r, g, b, a));
}

std::string PngChunk(const char* type, const std::string& data) {
    std::vector<uint8_t> bytes;
    PutBig32(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The CRC skips the four length bytes and covers type and data; type must point to at least
    // four characters.
    PutBig32(bytes, Crc32(0, bytes.data() + 4, bytes.size() - 4));
    return std::string(bytes.begin(), bytes.end());
}

bool WriteLargeGreyPng(const std::wstring& path, int width, int height, uint8_t level) {
    if (width <= 0 || height <= 0) return false;
    const std::unique_ptr<FILE, FileCloser> file{_wfopen(path.c_str(), L"wb")};
    if (!file) return false;
    ChunkWriter out{file.get()};
    out.Write({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, false);
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlacing
    out.Chunk("IHDR", header);

    // One IDAT chunk: a zlib stream of stored blocks over rows of filter byte 0 and the level.
    constexpr uint64_t kBlock = 65535;
    // Each row is one filter byte 0 followed by width bytes of level. For width 3 and height 2,
    // raw is 8, there is one stored block, and length is 2 + 5 + 8 + 4 = 19 (zlib header, block
    // header, data, Adler-32).
    const uint64_t raw = static_cast<uint64_t>(height) * (static_cast<uint64_t>(width) + 1);
    const uint64_t blocks = (raw + kBlock - 1) / kBlock;
    const uint64_t length = 2 + blocks * 5 + raw + 4;
    // PNG chunk lengths must fit in 31 bits, so larger images are refused before the IDAT chunk is
    // written.
    if (length > 0x7FFFFFFFu) return false;
    std::vector<uint8_t> head;
    PutBig32(head, static_cast<uint32_t>(length));
    out.Write(head, false);
    out.crc = 0;
    // The IDAT length is written by hand, so the CRC is reset here and covers the type and the
    // whole zlib stream. 0x78 0x01 is a zlib header for deflate with a 32 KiB window.
    out.Write({'I', 'D', 'A', 'T', 0x78, 0x01});
    uint32_t adlerA = 1;
    uint32_t adlerB = 0;
    uint64_t position = 0;
    std::vector<uint8_t> block;
    for (uint64_t b = 0; b < blocks && out.ok; ++b) {
        const uint16_t size = static_cast<uint16_t>(std::min<uint64_t>(kBlock, raw - position));
        // Stored-block header: the final flag is set on the last block only, followed by LEN and
        // its complement NLEN, each little-endian.
        block.assign({static_cast<uint8_t>(b + 1 == blocks ? 1 : 0), static_cast<uint8_t>(size & 0xFF),
                      static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(~size & 0xFF),
                      static_cast<uint8_t>((~size >> 8) & 0xFF)});
        for (uint16_t i = 0; i < size; ++i, ++position) {
            // Position counts across blocks, so row starts are found by its remainder modulo the
            // row length, even when a row spans two blocks.
            const uint8_t byte = position % (static_cast<uint64_t>(width) + 1) == 0 ? 0 : level;
            block.push_back(byte);
            adlerA = (adlerA + byte) % 65521;
            adlerB = (adlerB + adlerA) % 65521;
        }
        out.Write(block);
    }
    std::vector<uint8_t> adler;
    // The Adler-32 is big-endian with the sum of sums in the high half; it is part of the IDAT
    // data and so is counted in the CRC.
    PutBig32(adler, (adlerB << 16) | adlerA);
    out.Write(adler);
    std::vector<uint8_t> crc;
    PutBig32(crc, out.crc);
    out.Write(crc, false);
    out.Chunk("IEND", {});
    return out.ok;
}

}  // namespace testing_support
