/*
 * Writes RGBA gradient PNGs through stb_image_write, first into memory and then to a file, and
 * times spans with the performance counter.
 */
#include "GradientFrame.h"

#include "testing/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace splash_bench {

bool WriteGradientFrame(const std::wstring& path, int width, int height, int seed) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>((x + seed * 40) & 0xFF);
            p[1] = static_cast<unsigned char>((y * 2 + seed * 10) & 0xFF);
            p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
            // This is the distance to the nearest edge. Alpha rises by 8 per pixel, reaching 255
            // at 32 pixels in; for example, an edge distance of 5 gives alpha 40.
            const int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            p[3] = static_cast<unsigned char>(std::min(255, edge * 8));
        }
    }
    std::string png;
    // stb hands over the PNG in pieces, and each piece is appended to the string.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) return false;
    return testing_support::WriteFileBytes(path, png);
}

long long Now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

double MillisecondsSince(long long start) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Counter ticks divided by ticks per second; for example, 25,000 ticks at 10,000,000 per
    // second give 2.5 ms.
    return 1000.0 * static_cast<double>(Now() - start) / static_cast<double>(frequency.QuadPart);
}

}  // namespace splash_bench
