/*
 * Gives a gtest assertion that compares one pixel of a BgraImage with an expected colour. On
 * failure, its message reports the position and the actual values.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "BgraImage.h"

namespace slidekernel_test {

// True when the pixel's red, green and blue each lie within `tolerance` of the colour.
inline ::testing::AssertionResult PixelNear(const slidekernel::BgraImage& image, int x, int y, int red,
                                            int green, int blue, int tolerance = 2) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside " << image.width << "x"
                                             << image.height;
    }
    // The pointer's bytes run blue, green, red, so red is p[2], and alpha is not compared. With
    // tolerance 2, a value of 130 against 128 passes and 131 fails.
    const uint8_t* p = image.At(x, y);
    if (std::abs(p[2] - red) <= tolerance && std::abs(p[1] - green) <= tolerance &&
        std::abs(p[0] - blue) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgb(" << int{p[2]} << ", "
                                         << int{p[1]} << ", " << int{p[0]} << "), expected rgb(" << red << ", "
                                         << green << ", " << blue << ")";
}

}  // namespace slidekernel_test
