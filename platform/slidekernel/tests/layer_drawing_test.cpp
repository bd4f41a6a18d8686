#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LayerDrawing.h"
#include "PixelMatchers.h"
#include "testing/CaseName.h"

using namespace slidekernel;
using slidekernel_test::PixelNear;

namespace {

BgraImage Solid(int width, int height, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    BgraImage image(width, height);
    image.Fill(red, green, blue);
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = alpha;
    return image;
}

void SetPixel(BgraImage& image, int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* p = image.At(x, y);
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    p[3] = 255;
}

TEST(ColourDistance, ScaledFromSameToOpposite) {
    const uint8_t green[4] = {0, 255, 0, 255};
    EXPECT_DOUBLE_EQ(ColourDistance(green, 0, 255, 0), 0.0);
    const uint8_t white[4] = {255, 255, 255, 255};
    EXPECT_DOUBLE_EQ(ColourDistance(white, 0, 0, 0), 1.0);
    // One channel off by 255 of three.
    EXPECT_NEAR(ColourDistance(green, 0, 0, 0), std::sqrt(1.0 / 3.0), 1e-12);
}

struct KeyCase {
    uint8_t red, green, blue;  // the pixel
    bool enabled;
    double threshold;
    bool keyed;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "rgb " << int{c.red} << " " << int{c.green} << " " << int{c.blue} << (c.enabled ? " key " : " off ")
         << c.threshold;
}

class KeyThreshold : public ::testing::TestWithParam<KeyCase> {};

// Key colour (0, 200, 0); a pixel 51 off in one channel lies at distance 0.1155.
TEST_P(KeyThreshold, TransparentAtOrUnderThreshold) {
    const KeyCase& c = GetParam();
    const uint8_t pixel[4] = {c.blue, c.green, c.red, 255};
    const ColourKey key{c.enabled, 0, 200, 0, c.threshold, 0.1};
    EXPECT_EQ(IsKeyedOut(pixel, key), c.keyed);
}

INSTANTIATE_TEST_SUITE_P(
    LayerDrawing, KeyThreshold,
    ::testing::Values(KeyCase{0, 200, 0, true, 0, true},       // threshold 0 takes the colour itself
                      KeyCase{0, 201, 0, true, 0, false},      //   and nothing else
                      KeyCase{0, 200, 0, false, 0.4, false},   // a disabled key takes nothing
                      KeyCase{51, 200, 0, true, 0.11, false},  // just over the threshold stays
                      KeyCase{51, 200, 0, true, 0.12, true},   // just under goes
                      KeyCase{0, 149, 0, true, 0.12, true},
                      KeyCase{255, 0, 255, true, 0.4, false},
                      KeyCase{0, 200, 0, true, std::numeric_limits<double>::quiet_NaN(), false}),
    testing_support::NamedBy([](const KeyCase& c) {
        return "rgb " + std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) +
               (c.enabled ? " threshold " + std::to_string(static_cast<int>(c.threshold * 100)) + "pc" : " off");
    }));

// A 2 x 2 source stretched over a 4 x 4 picture area at (1, 2) of a 6 x 8 canvas: each source
// pixel becomes a 2 x 2 block; the canvas outside the area is untouched.
TEST(DrawLayer, StretchesIntoTheArea) {
    BgraImage source(2, 2);
    SetPixel(source, 0, 0, 255, 0, 0);
    SetPixel(source, 1, 0, 0, 255, 0);
    SetPixel(source, 0, 1, 0, 0, 255);
    SetPixel(source, 1, 1, 255, 255, 255);
    BgraImage canvas = Solid(6, 8, 9, 9, 9);
    DrawLayer(canvas, PixelRect{1, 2, 5, 6}, ShowRect{}, source, ColourKey{});
    const struct { int x, y, r, g, b; } expected[] = {
        {1, 2, 255, 0, 0}, {2, 3, 255, 0, 0},     {3, 2, 0, 255, 0},  {4, 3, 0, 255, 0},
        {1, 4, 0, 0, 255}, {2, 5, 0, 0, 255},     {3, 4, 255, 255, 255}, {4, 5, 255, 255, 255},
        {0, 2, 9, 9, 9},   {5, 5, 9, 9, 9},       {1, 1, 9, 9, 9},    {4, 6, 9, 9, 9}};
    for (const auto& e : expected) EXPECT_TRUE(PixelNear(canvas, e.x, e.y, e.r, e.g, e.b, 0));
}

// The right half of the area, keyed: the key colour leaves the canvas as it was.
TEST(DrawLayer, RectangleAndKey) {
    BgraImage source = Solid(4, 4, 0, 255, 0);
    SetPixel(source, 0, 0, 200, 0, 0);
    BgraImage canvas = Solid(8, 4, 0, 0, 255);
    DrawLayer(canvas, PixelRect{0, 0, 8, 4}, ShowRect{0.5f, 0, 1, 1}, source,
              ColourKey{true, 0, 255, 0, 0.1, 0.1});
    EXPECT_TRUE(PixelNear(canvas, 4, 0, 200, 0, 0, 0));  // the one unkeyed pixel
    EXPECT_TRUE(PixelNear(canvas, 5, 1, 0, 0, 255, 0));  // keyed: background shows
    EXPECT_TRUE(PixelNear(canvas, 3, 0, 0, 0, 255, 0));  // left half untouched
}

// A rectangle reaching past the area is clipped to it without changing the scale.
TEST(DrawLayer, ClipsToTheArea) {
    BgraImage source(4, 1);
    for (int x = 0; x < 4; ++x) SetPixel(source, x, 0, static_cast<uint8_t>(10 + x), 0, 0);
    BgraImage canvas = Solid(6, 1, 0, 0, 0);
    // Placed over area pixels -2 .. 6 of an area from canvas x 1 to 5: two canvas pixels a sample.
    DrawLayer(canvas, PixelRect{1, 0, 5, 1}, ShowRect{-0.5f, 0, 1.5f, 1}, source, ColourKey{});
    EXPECT_TRUE(PixelNear(canvas, 0, 0, 0, 0, 0, 0));  // left border kept
    EXPECT_TRUE(PixelNear(canvas, 1, 0, 11, 0, 0, 0));
    EXPECT_TRUE(PixelNear(canvas, 2, 0, 11, 0, 0, 0));
    EXPECT_TRUE(PixelNear(canvas, 3, 0, 12, 0, 0, 0));
    EXPECT_TRUE(PixelNear(canvas, 4, 0, 12, 0, 0, 0));
    EXPECT_TRUE(PixelNear(canvas, 5, 0, 0, 0, 0, 0));  // right border kept
}

TEST(DrawLayer, BlendsBySourceAlpha) {
    BgraImage canvas = Solid(1, 1, 0, 0, 0);
    DrawLayer(canvas, PixelRect{0, 0, 1, 1}, ShowRect{}, Solid(1, 1, 255, 100, 0, 128), ColourKey{});
    EXPECT_TRUE(PixelNear(canvas, 0, 0, 128, 50, 0, 1));
    DrawLayer(canvas, PixelRect{0, 0, 1, 1}, ShowRect{}, Solid(1, 1, 255, 255, 255, 0), ColourKey{});
    EXPECT_TRUE(PixelNear(canvas, 0, 0, 128, 50, 0, 1));
}

TEST(DrawLayer, UnplaceableRectanglesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ShowRect rects[] = {{nan, 0, 1, 1}, {0, 0, 1e30f, 1}, {0.5f, 0, 0.5f, 1}, {1, 0, 0, 1}};
    for (const ShowRect& rect : rects) {
        BgraImage canvas = Solid(4, 4, 1, 2, 3);
        DrawLayer(canvas, PixelRect{0, 0, 4, 4}, rect, Solid(2, 2, 200, 200, 200), ColourKey{});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelNear(canvas, x, y, 1, 2, 3, 0));
    }
}

TEST(ScaleNearest, KeepsAlphaAndSamplesCentres) {
    BgraImage source(3, 1);
    SetPixel(source, 0, 0, 10, 0, 0);
    SetPixel(source, 1, 0, 20, 0, 0);
    SetPixel(source, 2, 0, 30, 0, 0);
    source.At(2, 0)[3] = 7;
    const BgraImage scaled = ScaleNearest(source, 6, 2);
    ASSERT_EQ(scaled.width, 6);
    ASSERT_EQ(scaled.height, 2);
    const int reds[] = {10, 10, 20, 20, 30, 30};
    for (int x = 0; x < 6; ++x) EXPECT_TRUE(PixelNear(scaled, x, 1, reds[x], 0, 0, 0));
    EXPECT_EQ(scaled.At(5, 1)[3], 7);
}

}  // namespace
