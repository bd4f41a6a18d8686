#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Pixels of one solid colour, RGBA order, rows top down without padding.
std::vector<uint8_t> SolidRgbaPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// Writes a PNG of one solid colour (straight alpha, RGBA order); true on success.
bool WriteSolidPng(const std::wstring& path, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a = 255);

}  // namespace testing_support
