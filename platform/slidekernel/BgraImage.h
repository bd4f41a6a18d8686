#pragma once
#include <cstdint>
#include <vector>

namespace slidekernel {

// A picture in memory, row by row from the top, four bytes a pixel: blue, green, red, alpha.
struct BgraImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    BgraImage() = default;
    BgraImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    // Every pixel set to one opaque colour.
    void Fill(uint8_t red, uint8_t green, uint8_t blue);
};

}  // namespace slidekernel
