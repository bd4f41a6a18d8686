// The shadow drawn from a skin image: loading, placement by the outer rectangle alone, the
// nine-grid picture, bounds on the skin's values, and the frame's "shadowimage" attributes; and,
// in both modes, the popup of an owner too small for any shadow.
#include "FrameTestSetup.h"
#include "FrameWindows.h"
#include "ShadowTestWindows.h"
#include "WndShadow.h"
#include "WndShadowTestAccess.h"
#include "testing/PngFixture.h"
#include "windowkit/GdiHandles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr RECT kOwnerRect{200, 150, 320, 230};

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

class ShadowImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::WriteSolidPng(frame_test::SkinFolder() + L"shadow.png", 32, 32, 0, 0, 0, 60));
    }
    void TearDown() override { shadow_test::PumpMessages(); }
};

// A failed load returns false whether or not an image is already set, and it must leave an earlier
// image in place rather than clearing it.
TEST_F(ShadowImageTest, AnImageThatDoesNotLoadIsRefusedAndChangesNothing) {
    CWndShadow shadow;
    EXPECT_FALSE(shadow.SetShadowImage(L"missing.png", RECT{1, 2, 3, 4}, RECT{}));
    EXPECT_FALSE(shadow.HasImage());
    EXPECT_TRUE(shadow.SetShadowImage(L"shadow.png", RECT{1, 2, 3, 4}, RECT{}));
    EXPECT_TRUE(shadow.HasImage());
    EXPECT_FALSE(shadow.SetShadowImage(L"missing.png", RECT{9, 9, 9, 9}, RECT{}));
    EXPECT_TRUE(shadow.HasImage());  // the earlier image stays
}

// Only the outer rectangle {4,3,8,9} decides placement: the size 9, the position (-7,4) and the
// inner rectangle {2,2,2,2} all leave the popup at the owner grown by 4, 3, 8 and 9, which is
// (196,147)-(328,239) for the 120 x 80 owner at (200,150).
TEST_F(ShadowImageTest, PopupReachesTheOuterRectangleBeyondTheOwnerWhateverSizeAndOffsets) {
    CWndShadow shadow;
    shadow.SetShadowSize(9);
    shadow.SetShadowPosition(-7, 4);
    ASSERT_TRUE(shadow.SetShadowImage(L"shadow.png", RECT{4, 3, 8, 9}, RECT{2, 2, 2, 2}));
    shadow_test::OwnerWindow owner(kOwnerRect, WS_VISIBLE, 10);
    shadow.AttachShadow(owner.Get());
    ExpectRect(WindowRectOf(shadow.Popup()), RECT{200 - 4, 150 - 3, 320 + 8, 230 + 9});

    // The owner moves without resizing, so the popup must follow it: the owner becomes
    // (300,260)-(420,340) and the popup (296,257)-(428,349).
    SetWindowPos(owner.Get(), nullptr, 300, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectRect(WindowRectOf(shadow.Popup()), RECT{300 - 4, 260 - 3, 420 + 8, 340 + 9});
}

// True when the popup shows no picture: hidden, or without any area.
bool ShowsNothing(HWND popup) {
    const RECT rect = WindowRectOf(popup);
    return !IsWindowVisible(popup) || rect.right <= rect.left || rect.bottom <= rect.top;
}

// One way of setting up a shadow whose reach is negative on every side, so that a small enough
// owner leaves it no area.
struct NothingToDrawCase {
    const char* name;
    // Returns whether the shadow accepted the setting; the test asserts on it before going on.
    std::function<bool(CWndShadow&)> configure;
    RECT popupGrowth;  // for the 120 x 80 owner, how far the popup reaches beyond it on each side
};

void PrintTo(const NothingToDrawCase& c, std::ostream* out) { *out << c.name; }

class ShadowNothingToDraw : public ShadowImageTest, public ::testing::WithParamInterface<NothingToDrawCase> {};

// With its owner at full size the popup is the owner shrunk by the negative growth. In the image
// case that is (220,170)-(300,210); in the computed case it is (225,175)-(305,215).
TEST_P(ShadowNothingToDraw, AnOwnerTooSmallForTheShadowLeavesNoEarlierPicture) {
    const NothingToDrawCase& c = GetParam();
    CWndShadow shadow;
    ASSERT_TRUE(c.configure(shadow));
    shadow_test::OwnerWindow owner(kOwnerRect, WS_VISIBLE, 10);
    shadow.AttachShadow(owner.Get());
    const RECT& g = c.popupGrowth;
    ExpectRect(WindowRectOf(shadow.Popup()), RECT{200 - g.left, 150 - g.top, 320 + g.right, 230 + g.bottom});

    // Shrunk below twice the shadow's inward reach, and painted.
    SetWindowPos(owner.Get(), nullptr, 0, 0, 30, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // RDW_UPDATENOW paints the owner before the call returns, so the shadow's paint-driven update
    // has already run when the popup is checked.
    RedrawWindow(owner.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(ShowsNothing(shadow.Popup()));
    // Moving an owner that is still too small must not bring back the picture drawn while it was
    // 120 x 80.
    SetWindowPos(owner.Get(), nullptr, 260, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(ShowsNothing(shadow.Popup()));

    // Grown again, the shadow comes back with the owner's next paint.
    SetWindowPos(owner.Get(), nullptr, 200, 150, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(owner.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(IsWindowVisible(shadow.Popup()));
    ExpectRect(WindowRectOf(shadow.Popup()), RECT{200 - g.left, 150 - g.top, 320 + g.right, 230 + g.bottom});
}

// Both modes pull the shadow 20 pixels or more inside every edge. A 30 x 30 owner then gives a
// width of 30 - 40 = -10 in the image mode, and the computed mode shrinks it by as much or more.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShadowNothingToDraw,
    ::testing::Values(
        NothingToDrawCase{"Computed", [](CWndShadow& s) { return s.SetShadowSize(-20); }, RECT{-25, -25, -15, -15}},
        NothingToDrawCase{"Image",
                          [](CWndShadow& s) {
                              return s.SetShadowImage(L"shadow.png", RECT{-20, -20, -20, -20}, RECT{});
                          },
                          RECT{-20, -20, -20, -20}}),
    [](const ::testing::TestParamInfo<NothingToDrawCase>& info) { return std::string(info.param.name); });

// A pair of outer and inner rectangles, and whether SetShadowImage should take them.
struct ImageReachCase {
    const char* name;
    RECT outer, inner;
    bool accepted;
};

void PrintTo(const ImageReachCase& c, std::ostream* out) { *out << c.name; }

class ShadowImageReach : public ShadowImageTest, public ::testing::WithParamInterface<ImageReachCase> {};

TEST_P(ShadowImageReach, ValuesBeyondTheBoundAreRefusedAndNoOversizedPictureIsMade) {
    const ImageReachCase& c = GetParam();
    CWndShadow shadow;
    // The return value and HasImage must agree, so a refused pair leaves no image behind, because
    // each case starts from a fresh shadow.
    EXPECT_EQ(shadow.SetShadowImage(L"shadow.png", c.outer, c.inner), c.accepted);
    EXPECT_EQ(shadow.HasImage(), c.accepted);
    if (!c.accepted) return;
    shadow_test::OwnerWindow owner(kOwnerRect, WS_VISIBLE, 10);
    shadow.AttachShadow(owner.Get());
    const RECT popup = WindowRectOf(shadow.Popup());
    // The sizes are summed in long long because the accepted extremes push 120 + 2 x 16384 past
    // 16384, and the refused values would overflow int.
    const long long width = 120LL + c.outer.left + c.outer.right;
    const long long height = 80LL + c.outer.top + c.outer.bottom;
    // An accepted pair can still give a popup with no area or one too large to draw. Largest gives
    // 120 + 32768 = 32888 and Smallest gives 120 - 32768, so both must show nothing;
    // WithinTheBitmap gives 16120 x 280 and is placed exactly.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        EXPECT_TRUE(ShowsNothing(shadow.Popup()));
    } else {
        ExpectRect(popup, RECT{200 - c.outer.left, 150 - c.outer.top, 320 + c.outer.right, 230 + c.outer.bottom});
    }
}

// The cases bound every value of both rectangles to -16384 through 16384: 16385 below the bound
// and 100000 above it are refused, and 16384 and -16384 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, ShadowImageReach,
    ::testing::Values(
        ImageReachCase{"Near2To31", RECT{2147483547, 2147483547, 2147483547, 2147483547}, RECT{}, false},
        ImageReachCase{"HundredThousand", RECT{100000, 100000, 100000, 100000}, RECT{}, false},
        ImageReachCase{"InnerHundredThousand", RECT{4, 4, 4, 4}, RECT{0, 0, 100000, 0}, false},
        ImageReachCase{"Below", RECT{-16385, 0, 0, 0}, RECT{}, false},
        ImageReachCase{"InnerBelow", RECT{4, 4, 4, 4}, RECT{0, -16385, 0, 0}, false},
        ImageReachCase{"Largest", RECT{16384, 16384, 16384, 16384}, RECT{16384, 16384, 16384, 16384}, true},
        ImageReachCase{"WithinTheBitmap", RECT{8000, 100, 8000, 100}, RECT{}, true},
        ImageReachCase{"Smallest", RECT{-16384, -16384, -16384, -16384}, RECT{-16384, 0, 0, 0}, true}),
    [](const ::testing::TestParamInfo<ImageReachCase>& info) { return std::string(info.param.name); });

// A 12 x 12 image of nine 4 x 4 cells, each of its own opaque colour.
constexpr int kCell = 4;
// The nine colours are given as 0xRRGGBB, listed row by row, so cell (row, column) has index row *
// 3 + column.
constexpr std::array<uint32_t, 9> kCellColors{0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0,
                                              0x11AA22, 0x33BB44, 0x55CC66, 0x77DD88};

// The pixels are built top row first as RGBA bytes, and each one takes the colour of its cell. For
// example pixel (5, 9) lies in row 9 / 4 = 2 and column 5 / 4 = 1, so it gets index 7.
bool WriteNineCellPng(const std::wstring& path) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 3 * kCell; ++y) {
        for (int x = 0; x < 3 * kCell; ++x) {
            const uint32_t rgb = kCellColors[static_cast<size_t>(y / kCell * 3 + x / kCell)];
            // This splits 0xRRGGBB into its red, green and blue bytes, then adds alpha 255 so
            // every cell is opaque.
            pixels.insert(pixels.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                         static_cast<uint8_t>(rgb), 255});
        }
    }
    return testing_support::WriteRgbaPng(path, 3 * kCell, 3 * kCell, pixels);
}

TEST_F(ShadowImageTest, PictureIsTheNineGridWithCornersOfOuterPlusInnerAndNoCentre) {
    ASSERT_TRUE(WriteNineCellPng(frame_test::SkinFolder() + L"cells.png"));
    CWndShadow shadow;
    // Corners 1 + 3, 2 + 2, 3 + 1 and 1 + 3: the image's own 4-pixel cells, drawn unscaled.
    ASSERT_TRUE(shadow.SetShadowImage(L"cells.png", RECT{1, 2, 3, 1}, RECT{3, 2, 1, 3}));
    // The picture is larger than the image. The edge cells stretch over 32 columns and 22 rows,
    // but each cell is one solid colour, so every edge pixel still expects that cell's colour.
    constexpr SIZE kSize{40, 30};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize.cx;
    info.bmiHeader.biHeight = -kSize.cy;  // top-down, so rows read in picture order
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // A 32-bit DIB section gives direct access to its pixels through bits, which is read below
    // once drawing is done.
    const DuiLib::BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(bits, nullptr);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    const DuiLib::MemoryDC dc(nullptr);
    {
        // The select is scoped, so the bitmap is back out of the DC before its pixels are read.
        const DuiLib::ScopedSelect selected(dc.Get(), bitmap.Get());
        WndShadowTestAccess::DrawShadowImage(shadow, dc.Get(), kSize);
    }
    // GdiFlush makes any batched GDI drawing land in the DIB before the loop reads it through the
    // raw pointer.
    GdiFlush();

    int wrong = 0;
    for (int y = 0; y < kSize.cy; ++y) {
        // The first and last 4 rows take the top and bottom cells, and the rest take the middle.
        // With a height of 30, y = 26 is the first row of row band 2.
        const int row = y < kCell ? 0 : y < kSize.cy - kCell ? 1 : 2;
        for (int x = 0; x < kSize.cx; ++x) {
            const int column = x < kCell ? 0 : x < kSize.cx - kCell ? 1 : 2;
            const bool centre = row == 1 && column == 1;
            // A 32-bit DIB pixel read as uint32_t is 0xAARRGGBB, so an opaque cell expects alpha
            // FF over its 0xRRGGBB value. The centre must stay fully transparent (0).
            const uint32_t expected = centre ? 0 : 0xFF000000u | kCellColors[static_cast<size_t>(row * 3 + column)];
            const uint32_t actual = pixels[y * kSize.cx + x];
            // Every wrong pixel is counted, but only the first five are reported, so one broken
            // cell does not flood the output.
            if (actual != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << actual << " instead of " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A frame skin written with the given window attributes, and the popup placement it should
// produce.
struct ImageAttributeCase {
    const char* name;
    const char* attributes;
    RECT popupGrowth;  // how far the popup reaches beyond the frame on each side
};

void PrintTo(const ImageAttributeCase& c, std::ostream* out) { *out << c.name; }

class FrameShadowImage : public ShadowImageTest, public ::testing::WithParamInterface<ImageAttributeCase> {};

TEST_P(FrameShadowImage, TakesTheCornersAsTheOuterRectangle) {
    const ImageAttributeCase& c = GetParam();
    // Each case writes its own skin file, named from the case name widened character by character,
    // so the cases never overwrite one another's skin.
    const std::wstring skin = L"image_" + std::wstring(c.name, c.name + strlen(c.name)) + L".xml";
    ASSERT_TRUE(frame_test::WriteSkin(skin, frame_test::SkinWithWindowAttributes(c.attributes)));
    frame_test::FrameWindow window(skin, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const CWndShadow& shadow = window.Frame().Shadow();
    ASSERT_TRUE(IsWindowVisible(shadow.Popup()));
    const RECT frame = WindowRectOf(window.Window());
    const RECT& g = c.popupGrowth;
    ExpectRect(WindowRectOf(shadow.Popup()),
               RECT{frame.left - g.left, frame.top - g.top, frame.right + g.right, frame.bottom + g.bottom});
}

// Only shadowcorner moves the popup; shadowholeoffset and shadowsize do not. Without corners the
// popup matches the frame. With the image missing, the computed shadow of size 3 at position 0,0
// grows the frame by 3 on every side.
INSTANTIATE_TEST_SUITE_P(
    Skins, FrameShadowImage,
    ::testing::Values(
        ImageAttributeCase{"Corners", "showshadow=\"true\" shadowimage=\"shadow.png\" shadowcorner=\"4,3,8,9\" "
                                      "shadowholeoffset=\"1,1,1,1\" shadowsize=\"12\"",
                           RECT{4, 3, 8, 9}},
        ImageAttributeCase{"NoCorners", "showshadow=\"true\" shadowimage=\"shadow.png\"", RECT{0, 0, 0, 0}},
        ImageAttributeCase{"ImageMissing", "showshadow=\"true\" shadowimage=\"missing.png\" shadowcorner=\"4,3,8,9\" "
                                           "shadowsize=\"3\" shadowposition=\"0,0\"",
                           RECT{3, 3, 3, 3}},
        // Refused as an image that does not load is: the computed shadow stays.
        ImageAttributeCase{"CornersNear2To31",
                           "showshadow=\"true\" shadowimage=\"shadow.png\" shadowcorner=\"2147483547,2147483547,"
                           "2147483547,2147483547\" shadowsize=\"3\" shadowposition=\"0,0\"",
                           RECT{3, 3, 3, 3}}),
    [](const ::testing::TestParamInfo<ImageAttributeCase>& info) { return std::string(info.param.name); });

}  // namespace
