// The shadow drawn from a skin image: loading, placement by the outer rectangle alone, and the
// frame's "shadowimage" attributes.
#include "FrameTestSetup.h"
#include "FrameWindows.h"
#include "ShadowTestWindows.h"
#include "WndShadow.h"
#include "testing/PngFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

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

TEST_F(ShadowImageTest, AnImageThatDoesNotLoadIsRefusedAndChangesNothing) {
    CWndShadow shadow;
    EXPECT_FALSE(shadow.SetShadowImage(L"missing.png", RECT{1, 2, 3, 4}, RECT{}));
    EXPECT_FALSE(shadow.HasImage());
    EXPECT_TRUE(shadow.SetShadowImage(L"shadow.png", RECT{1, 2, 3, 4}, RECT{}));
    EXPECT_TRUE(shadow.HasImage());
    EXPECT_FALSE(shadow.SetShadowImage(L"missing.png", RECT{9, 9, 9, 9}, RECT{}));
    EXPECT_TRUE(shadow.HasImage());  // the earlier image stays
}

TEST_F(ShadowImageTest, PopupReachesTheOuterRectangleBeyondTheOwnerWhateverSizeAndOffsets) {
    CWndShadow shadow;
    shadow.SetShadowSize(9);
    shadow.SetShadowPosition(-7, 4);
    ASSERT_TRUE(shadow.SetShadowImage(L"shadow.png", RECT{4, 3, 8, 9}, RECT{2, 2, 2, 2}));
    shadow_test::OwnerWindow owner(kOwnerRect, WS_VISIBLE, 10);
    shadow.AttachShadow(owner.Get());
    ExpectRect(WindowRectOf(shadow.Popup()), RECT{200 - 4, 150 - 3, 320 + 8, 230 + 9});

    SetWindowPos(owner.Get(), nullptr, 300, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectRect(WindowRectOf(shadow.Popup()), RECT{300 - 4, 260 - 3, 420 + 8, 340 + 9});
}

struct ImageAttributeCase {
    const char* name;
    const char* attributes;
    RECT popupGrowth;  // how far the popup reaches beyond the frame on each side
};

void PrintTo(const ImageAttributeCase& c, std::ostream* out) { *out << c.name; }

class FrameShadowImage : public ShadowImageTest, public ::testing::WithParamInterface<ImageAttributeCase> {};

TEST_P(FrameShadowImage, TakesTheCornersAsTheOuterRectangle) {
    const ImageAttributeCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    Skins, FrameShadowImage,
    ::testing::Values(
        ImageAttributeCase{"Corners", "showshadow=\"true\" shadowimage=\"shadow.png\" shadowcorner=\"4,3,8,9\" "
                                      "shadowholeoffset=\"1,1,1,1\" shadowsize=\"12\"",
                           RECT{4, 3, 8, 9}},
        ImageAttributeCase{"NoCorners", "showshadow=\"true\" shadowimage=\"shadow.png\"", RECT{0, 0, 0, 0}},
        ImageAttributeCase{"ImageMissing", "showshadow=\"true\" shadowimage=\"missing.png\" shadowcorner=\"4,3,8,9\" "
                                           "shadowsize=\"3\" shadowposition=\"0,0\"",
                           RECT{3, 3, 3, 3}}),
    [](const ::testing::TestParamInfo<ImageAttributeCase>& info) { return std::string(info.param.name); });

}  // namespace
