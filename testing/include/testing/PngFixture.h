#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Pixels of one solid colour, RGBA order, rows top down without padding.
std::vector<uint8_t> SolidRgbaPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// Writes a PNG of the given pixels (straight alpha, RGBA order, rows top down without padding);
// true on success.
bool WriteRgbaPng(const std::wstring& path, int width, int height, const std::vector<uint8_t>& pixels);

// The bytes of a PNG of one solid colour, as WriteSolidPng writes them: signature, IHDR, one
// IDAT and IEND; empty on failure.
std::string SolidPngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// One PNG chunk as a file holds it: length, type (four characters), data and CRC.
std::string PngChunk(const char* type, const std::string& data);

// Writes a PNG of one solid colour (straight alpha, RGBA order); true on success.
bool WriteSolidPng(const std::wstring& path, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a = 255);

// Writes a grey PNG of one level without holding it in memory: its data are stored, not
// compressed, so a picture of any size costs a buffer of 64 KiB to write (and its size in
// bytes on disk). True on success.
bool WriteLargeGreyPng(const std::wstring& path, int width, int height, uint8_t level);

}  // namespace testing_support
