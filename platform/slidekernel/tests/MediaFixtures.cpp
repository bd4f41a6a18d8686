/*
 * Builds media files in memory for tests: Y4M clips, PCM WAVE files, single-colour pictures
 * through stb_image_write, and PNGs with chosen image data. Little-endian writers fill the RIFF
 * fields, and big-endian ones with the CRC form PNG chunks. Every builder returns the whole file
 * as a string for the caller to write.
 */
#include "MediaFixtures.h"

#include "testing/PngFixture.h"
#include "win32/TextConversion.h"

#include <windows.h>

#include <stb_image_write.h>  // compiled by the shared test support library

#include <vector>

namespace slidekernel_test {
namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Least significant byte first, as RIFF headers store them.
void Put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// Most significant byte first, as PNG stores lengths, sizes and CRCs.
void PutBig32(std::string& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table. The mask is all ones only
// when the low bit is set, so the polynomial is applied only then.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and data but not the length field written before them.
    const std::string typed = type + data;
    out += typed;
    PutBig32(out, Crc32(typed));
}

}  // namespace

std::string PngWithImageData(int width, int height, const std::string& zlibStream) {
    std::string header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1A\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlibStream);
    PutChunk(png, "IEND", "");
    return png;
}

std::string Y4m444(int width, int height, const std::string& rate, int frames, const SampleAt& at) {
    std::string out = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" + rate +
                      " Ip A1:1 C444\n";
    // Frames are planar: all Y samples, then all U, then all V, each plane width * height bytes. A
    // 2 x 2 frame is therefore 12 bytes after its header.
    const size_t plane = static_cast<size_t>(width) * height;
    for (int f = 0; f < frames; ++f) {
        std::string planes(plane * 3, '\0');
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Sample s = at(f, x, y);
                const size_t i = static_cast<size_t>(y) * width + x;
                planes[i] = static_cast<char>(s.y);
                planes[plane + i] = static_cast<char>(s.u);
                planes[2 * plane + i] = static_cast<char>(s.v);
            }
        }
        out += "FRAME\n" + planes;
    }
    return out;
}

std::string Wav(int channels, int sampleRate, int bits, uint32_t dataBytes, bool extraChunk) {
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, static_cast<uint16_t>(channels));
    Put32(body, static_cast<uint32_t>(sampleRate));
    // Byte rate and block align follow from the arguments. One channel at 8000 Hz and 16 bits
    // gives 16000 bytes a second and 2-byte blocks, so 1600 data bytes last 0.1 s.
    Put32(body, static_cast<uint32_t>(sampleRate * channels * bits / 8));
    Put16(body, static_cast<uint16_t>(channels * bits / 8));
    Put16(body, static_cast<uint16_t>(bits));
    if (extraChunk) {
        body += "LIST";
        Put32(body, 3);
        body += std::string("abc\0", 4);
    }
    body += "data";
    Put32(body, dataBytes);
    body += std::string(dataBytes, '\0');
    std::string out = "RIFF";
    // The RIFF size counts everything after its own field, starting with WAVE.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string SolidPicture(const std::string& kind, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                         uint8_t a) {
    const std::vector<uint8_t> pixels = testing_support::SolidRgbaPixels(width, height, r, g, b, a);
    std::string out;
    if (kind == "png") stbi_write_png_to_func(Append, &out, width, height, 4, pixels.data(), width * 4);
    if (kind == "bmp") stbi_write_bmp_to_func(Append, &out, width, height, 4, pixels.data());
    if (kind == "jpeg") stbi_write_jpg_to_func(Append, &out, width, height, 4, pixels.data(), 95);
    // An unrecognised kind yields an empty string.
    return out;
}

std::string TinyFrames(size_t count) {
    std::string bytes = "YUV4MPEG2 W1 H1 F1000:1 Cmono\n";
    // Each frame is 7 bytes: a 6-byte header and one luma sample. The values cycle from 16 to 215,
    // so neighbouring frames differ.
    bytes.reserve(bytes.size() + count * 7);
    for (size_t i = 0; i < count; ++i) {
        bytes += "FRAME\n";
        bytes.push_back(static_cast<char>(16 + i % 200));
    }
    return bytes;
}

std::string Utf8(const std::wstring& text) { return win32::Utf8FromWide(text.c_str()); }

}  // namespace slidekernel_test
