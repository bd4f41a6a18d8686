/*
 * Paints every whole four-byte pixel blue, green, red with alpha 255; a trailing partial pixel and
 * an empty image are left untouched.
 */
#include "BgraImage.h"

namespace slidekernel {

void BgraImage::Fill(uint8_t red, uint8_t green, uint8_t blue) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 255;
    }
}

}  // namespace slidekernel
