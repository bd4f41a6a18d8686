#include "testing/PngFixture.h"

#include "testing/TempFolder.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace testing_support {

namespace {
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::vector<uint8_t> SolidRgbaPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

bool WriteSolidPng(const std::wstring& path, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a) {
    const std::vector<uint8_t> pixels = SolidRgbaPixels(width, height, r, g, b, a);
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4)) return false;
    return WriteFileBytes(path, png);
}

}  // namespace testing_support
