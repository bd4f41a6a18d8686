// The computed shadow's picture: kernel, colour, geometry and whole bitmaps checked against a
// brute-force reference.
#include "ShadowTestWindows.h"
#include "SoftShadow.h"
#include "WndShadowTestAccess.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using softshadow::Params;

constexpr COLORREF kShippedColor = 0x26003B76;  // red 0x76, green 0x3B, blue 0x00
// The fields are size, sharpness, darkness, x offset, y offset and colour; the settings in
// ComputeForOwner use them in that order.
constexpr Params kShipped{6, 10, 20, 1, 1, kShippedColor};

// The alpha is the top byte of a premultiplied 0xAARRGGBB pixel.
uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

// The kernel is a row-major square (2 * radius + 1) cells wide, centred on (radius, radius). For
// radius 10, offset (0, 0) is index 10 * 21 + 10 = 220.
uint32_t KernelCell(const std::vector<uint32_t>& kernel, int radius, int dx, int dy) {
    return kernel[static_cast<size_t>(dy + radius) * (2 * radius + 1) + (dx + radius)];
}

// The kernel reaches max(size, sharpness) = 10. The solid core is max(size - sharpness, 0) = 0,
// and the shape is eroded sharpness - size = 4 times.
TEST(SoftShadowGeometry, ShippedValuesGiveRadiusTenNoSolidCoreAndFourErosionPasses) {
    EXPECT_EQ(softshadow::KernelRadius(kShipped), 10);
    EXPECT_EQ(softshadow::SolidRadius(kShipped), 0);
    EXPECT_EQ(softshadow::ErosionPasses(kShipped), 4);
}

TEST(SoftShadowKernel, ShippedAlphasFallWithDistanceAndEndAtTheRadius) {
    const std::vector<uint32_t> kernel = softshadow::BuildKernel(kShipped);
    ASSERT_EQ(kernel.size(), 21u * 21u);
    // With no solid core, alpha falls as (1 - d / 11) * 20 and is truncated. For example d = 6
    // gives 9.09, so 9.
    const uint32_t expected[] = {20, 18, 16, 14, 12, 10, 9, 7, 5, 3, 1};
    for (int distance = 0; distance <= 10; ++distance) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(Alpha(KernelCell(kernel, 10, distance, 0)), expected[distance]);
        EXPECT_EQ(Alpha(KernelCell(kernel, 10, 0, -distance)), expected[distance]);
    }
    // 6 squared plus 8 squared is 100, which puts this cell at distance exactly 10, the last one
    // still inside the reach.
    EXPECT_EQ(Alpha(KernelCell(kernel, 10, 6, 8)), 1u);    // exactly 10 away
    EXPECT_EQ(KernelCell(kernel, 10, 8, 7), 0u);           // 10.6 away
    EXPECT_EQ(KernelCell(kernel, 10, -10, 10), 0u);        // the corner
    // At alpha 20 the colour is scaled and truncated: red 0x76 * 20 / 255 = 9.25 gives 9, and
    // green 0x3B * 20 / 255 = 4.6 gives 4.
    EXPECT_EQ(KernelCell(kernel, 10, 0, 0), 0x14090400u);  // the solid pixel
}

// With sharpness 3 below size 8, pixels up to 8 - 3 = 5 away keep the full darkness of 200. Past
// that, alpha drops by 200 / (3 + 1) = 50 per pixel, down to 50 at the radius of 8.
TEST(SoftShadowKernel, SizeBeyondSharpnessGivesASolidCore) {
    const Params params{8, 3, 200, 0, 0, RGB(255, 255, 255)};
    const std::vector<uint32_t> kernel = softshadow::BuildKernel(params);
    const int radius = softshadow::KernelRadius(params);
    ASSERT_EQ(radius, 8);
    ASSERT_EQ(softshadow::SolidRadius(params), 5);
    const struct {
        int distance;
        uint32_t alpha;
    } cases[] = {{0, 200}, {4, 200}, {5, 200}, {6, 150}, {7, 100}, {8, 50}};
    for (const auto& c : cases) EXPECT_EQ(Alpha(KernelCell(kernel, radius, c.distance, 0)), c.alpha) << c.distance;
}

struct PremultiplyCase {
    COLORREF color;
    int alpha;
    uint32_t pixel;
};

void PrintTo(const PremultiplyCase& c, std::ostream* out) {
    *out << "colour 0x" << std::hex << c.color << ", alpha " << std::dec << c.alpha;
}

class SoftShadowPremultiply : public ::testing::TestWithParam<PremultiplyCase> {};

// The first two cases differ only in the top byte, and they agree. RGB(255,128,1) at alpha 128
// scales to 0x80, 0x40 and 0, because 128 * 128 / 255 = 64.25 and 128 / 255 both truncate.
TEST_P(SoftShadowPremultiply, ScalesEachChannelDownAndIgnoresTheTopByte) {
    EXPECT_EQ(softshadow::Premultiply(GetParam().color, GetParam().alpha), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftShadowPremultiply,
                         ::testing::Values(PremultiplyCase{kShippedColor, 20, 0x14090400u},
                                           PremultiplyCase{0x00003B76, 20, 0x14090400u},
                                           PremultiplyCase{RGB(255, 255, 255), 255, 0xFFFFFFFFu},
                                           PremultiplyCase{RGB(255, 128, 1), 128, 0x80804000u},
                                           PremultiplyCase{RGB(255, 128, 1), 0, 0u}),
    testing_support::NamedBy([](const PremultiplyCase& c) {
        return "colour " + std::to_string(c.color) + " alpha " + std::to_string(c.alpha);
    }));

// The expected picture, pixel by pixel: transparent under the owner; elsewhere the kernel value
// of the nearest pixel of the owner's shape, moved by the size and shrunk by the erosion passes.
class ReferenceShadow {
public:
    // The reference only reads the region and never deletes it; the test deletes it after
    // comparing.
    ReferenceShadow(HRGN ownerRegion, int width, int height, const Params& params)
        : region_(ownerRegion), params_(params), width_(width), height_(height) {
        BuildShape();
    }

    // Pixels whose point, moved back by size and forward by the offset, lies inside the owner's
    // region are left transparent. Any other pixel takes the strongest alpha over every shape
    // point, premultiplied with the colour.
    uint32_t At(int x, int y) const {
        if (PtInRegion(region_, x - params_.size + params_.xOffset, y - params_.size + params_.yOffset)) return 0;
        int best = 0;
        for (const POINT& m : shape_) {
            const double dx = x - m.x, dy = y - m.y;
            best = std::max(best, AlphaAt(std::sqrt(dx * dx + dy * dy)));
        }
        return softshadow::Premultiply(params_.color, best);
    }

private:
    // Alpha is the full darkness inside the solid radius and 0 beyond max(size, sharpness). In
    // between it falls linearly over sharpness + 1 pixels and is truncated to an int.
    int AlphaAt(double distance) const {
        const int sharpness = params_.sharpness, size = params_.size, darkness = params_.darkness;
        const double solid = std::max(size - sharpness, 0);
        const double reach = std::max(size, sharpness);
        if (distance < solid) return darkness;
        if (distance > reach) return 0;
        return static_cast<int>((1.0 - (distance - solid) / (sharpness + 1)) * darkness);
    }

    // The owner's pixels in a frame with a free border, eroded by whole 3 x 3 neighbourhoods.
    void BuildShape() {
        // The one-pixel free border gives the owner's edge pixels empty neighbours, so each
        // erosion pass eats away the outermost ring.
        const int pad = 1, w = width_ + 2 * pad, h = height_ + 2 * pad;
        std::vector<char> mask(static_cast<size_t>(w) * h, 0);
        auto cell = [&](std::vector<char>& m, int x, int y) -> char& { return m[static_cast<size_t>(y) * w + x]; };
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) cell(mask, x + pad, y + pad) = PtInRegion(region_, x, y) ? 1 : 0;
        }
        // The loop makes sharpness - size passes, so a size at or above the sharpness erodes
        // nothing.
        for (int pass = params_.sharpness - params_.size; pass > 0; --pass) {
            std::vector<char> eroded(mask.size(), 0);
            // The border cells are never set, so they stay empty after every pass.
            for (int y = 1; y + 1 < h; ++y) {
                for (int x = 1; x + 1 < w; ++x) {
                    bool all = true;
                    for (int dy = -1; dy <= 1 && all; ++dy) {
                        for (int dx = -1; dx <= 1 && all; ++dx) all = cell(mask, x + dx, y + dy) != 0;
                    }
                    cell(eroded, x, y) = all ? 1 : 0;
                }
            }
            mask.swap(eroded);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Each surviving pixel is moved back out of the padded frame and into shadow
                // coordinates, which start size pixels before the owner.
                if (cell(mask, x, y)) shape_.push_back(POINT{x - pad + params_.size, y - pad + params_.size});
            }
        }
    }

    HRGN region_;
    Params params_;
    int width_;
    int height_;
    std::vector<POINT> shape_;
};

struct PictureCase {
    const char* name;
    Params params;
    // Passed as the third argument of OwnerWindow; the square case passes 0.
    int cornerDiameter;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class SoftShadowPicture : public ::testing::TestWithParam<PictureCase> {};

// Computes the shadow through the shadow object for a hidden owner with a window region.
std::vector<uint32_t> ComputeForOwner(HWND owner, const Params& params, int* shadowWidth, int* shadowHeight) {
    CWndShadow shadow;
    shadow.SetShadowSize(params.size);
    shadow.SetShadowSharpness(static_cast<unsigned>(params.sharpness));
    shadow.SetShadowDarkness(static_cast<unsigned>(params.darkness));
    shadow.SetShadowPosition(params.xOffset, params.yOffset);
    shadow.SetShadowColor(params.color);
    RECT rect{};
    GetWindowRect(owner, &rect);
    *shadowWidth = rect.right - rect.left + 2 * params.size;
    *shadowHeight = rect.bottom - rect.top + 2 * params.size;
    // The buffer covers the owner grown by size on every side and starts fully transparent.
    std::vector<uint32_t> pixels(static_cast<size_t>(*shadowWidth) * *shadowHeight, 0);
    WndShadowTestAccess::ComputeSoftShadow(shadow, pixels.data(), owner, rect);
    return pixels;
}

TEST_P(SoftShadowPicture, EveryPixelMatchesTheBruteForceReference) {
    const PictureCase& c = GetParam();
    // The 48 x 34 owner has style 0, so it stays hidden while still having a window region.
    const RECT ownerRect{50, 60, 50 + 48, 60 + 34};
    shadow_test::OwnerWindow owner(ownerRect, 0, c.cornerDiameter);
    ASSERT_NE(owner.Get(), nullptr);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = ComputeForOwner(owner.Get(), c.params, &width, &height);

    // GetWindowRgn copies the owner's region into this empty one, and it returns ERROR when there
    // is none.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(owner.Get(), region), ERROR);
    const ReferenceShadow reference(region, 48, 34, c.params);
    int mismatches = 0;
    bool sawShadow = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t actual = pixels[static_cast<size_t>(height - 1 - y) * width + x];  // bottom-up rows
            const uint32_t expected = reference.At(x, y);
            // Checking for at least one drawn pixel keeps an all-transparent result from passing
            // when the reference is also empty.
            sawShadow |= actual != 0;
            if (actual != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): 0x" << std::hex << actual << ", expected 0x"
                              << expected;
            }
        }
    }
    DeleteObject(region);
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(sawShadow);
}

// The cases cover a solid core, a negative size that shrinks the picture to 38 x 24, a sharpness
// of 0, size equal to sharpness with large offsets, and a square owner.
INSTANTIATE_TEST_SUITE_P(
    Owners, SoftShadowPicture,
    ::testing::Values(PictureCase{"Shipped", kShipped, 12},
                      PictureCase{"SolidCore", Params{8, 3, 200, -3, 2, RGB(10, 200, 30)}, 16},
                      PictureCase{"NegativeSize", Params{-5, 2, 255, -12, 10, RGB(255, 0, 0)}, 10},
                      PictureCase{"HardEdge", Params{3, 0, 90, 0, 0, RGB(0, 0, 255)}, 6},
                      PictureCase{"SizeEqualsSharpness", Params{4, 4, 120, 20, -20, RGB(1, 2, 3)}, 20},
                      PictureCase{"SquareOwner", Params{5, 7, 60, 2, 3, RGB(90, 90, 90)}, 0}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(SoftShadowPicture, OwnerWithoutRegionGivesAFullyTransparentShadow) {
    // A corner value of -1 gives an owner with no window region. The picture is still 60 + 12 by
    // 40 + 12, but every pixel must be 0.
    shadow_test::OwnerWindow owner(RECT{10, 10, 70, 50}, 0, -1);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = ComputeForOwner(owner.Get(), kShipped, &width, &height);
    ASSERT_EQ(width, 72);
    ASSERT_EQ(height, 52);
    for (uint32_t pixel : pixels) ASSERT_EQ(pixel, 0u);
}

}  // namespace
