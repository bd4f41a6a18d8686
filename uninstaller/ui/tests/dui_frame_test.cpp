// The frame base: skin answers, the style trim, the shadow from the Window attributes, and the
// keys that must not close a window.
#include "FrameTestSetup.h"
#include "FrameWindows.h"
#include "ShadowTestWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

using frame_test::FrameWindow;

// The Window attributes one skin carries, and the shadow state and values the frame is expected to
// end up with.
struct ShadowAttributeCase {
    const char* name;
    const char* attributes;
    // True when the shadow is both enabled in its status bits and has a live popup window.
    bool attached;
    int size, sharpness, darkness, x, y;
    COLORREF color;
};

void PrintTo(const ShadowAttributeCase& c, std::ostream* out) { *out << c.name; }

// The colour value that shadowcolor="#26003B76" is expected to yield, with or without the leading
// '#'.
constexpr COLORREF kShippedColor = 0x26003B76;
constexpr char kShipped[] =
    "showshadow=\"true\" shadowsize=\"6\" shadowsharpness=\"10\" shadowdarkness=\"20\" shadowposition=\"1,1\" "
    "shadowcolor=\"#26003B76\"";

class FrameShadowAttributes : public ::testing::TestWithParam<ShadowAttributeCase> {};

TEST_P(FrameShadowAttributes, ConfigureTheShadowAsTheSkinSays) {
    const ShadowAttributeCase& c = GetParam();
    // One skin file per case, e.g. "shadow_Shipped.xml", so the cases never read each other's
    // file.
    const std::wstring skin = L"shadow_" + std::wstring(c.name, c.name + strlen(c.name)) + L".xml";
    ASSERT_TRUE(frame_test::WriteSkin(skin, frame_test::SkinWithWindowAttributes(c.attributes)));
    // Hidden: the values do not depend on it, and hidden windows come and go faster under Wine.
    FrameWindow window(skin, WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(IsWindow(window.Window()));
    const CWndShadow& shadow = window.Frame().Shadow();
    // The status flag and the popup's existence are checked separately; both must agree with
    // `attached`.
    EXPECT_EQ((shadow.Status() & CWndShadow::kShadowEnabled) != 0, c.attached);
    EXPECT_EQ(IsWindow(shadow.Popup()) != FALSE, c.attached);
    EXPECT_EQ(shadow.Size(), c.size);
    EXPECT_EQ(shadow.Sharpness(), c.sharpness);
    EXPECT_EQ(shadow.Darkness(), c.darkness);
    EXPECT_EQ(shadow.XOffset(), c.x);
    EXPECT_EQ(shadow.YOffset(), c.y);
    EXPECT_EQ(shadow.Color(), c.color);
}

// Joined to each following literal by string concatenation, so those cases differ from
// OnlyShowShadow only in the attribute they add.
#define WITH_SHADOW "showshadow=\"true\" "
// With the shadow attached, anything not given or refused keeps the values of OnlyShowShadow: size
// 0, sharpness 5, darkness 150, position 5,5 and colour 0. Size 25, darkness -1 or 256 and a
// second position of 30 are refused, while size -20 and darkness 255 are kept.
INSTANTIATE_TEST_SUITE_P(
    Skins, FrameShadowAttributes,
    ::testing::Values(
        ShadowAttributeCase{"Shipped", kShipped, true, 6, 10, 20, 1, 1, kShippedColor},
        ShadowAttributeCase{"UpperCaseTrue", "showshadow=\"TRUE\" shadowsize=\"3\"", true, 3, 5, 150, 5, 5, 0},
        // Not "true": no shadow, and none of the other attributes is read.
        ShadowAttributeCase{"One", "showshadow=\"1\" shadowsize=\"3\" shadowcolor=\"#FF\"", false, 0, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"Yes", "showshadow=\"yes\" shadowsize=\"3\" shadowdarkness=\"9\"", false, 0, 5, 150, 5, 5,
                            0},
        ShadowAttributeCase{"Absent", "shadowsize=\"3\" shadowposition=\"2,2\"", false, 0, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"OnlyShowShadow", WITH_SHADOW, true, 0, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"Size25", WITH_SHADOW "shadowsize=\"25\"", true, 0, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"SizeMinus20", WITH_SHADOW "shadowsize=\"-20\"", true, -20, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"SharpnessWithoutDigits", WITH_SHADOW "shadowsharpness=\"soft\"", true, 0, 0, 150, 5, 5,
                            0},
        ShadowAttributeCase{"SharpnessWithUnit", WITH_SHADOW "shadowsharpness=\" 12px\"", true, 0, 12, 150, 5, 5, 0},
        ShadowAttributeCase{"DarknessMinus1", WITH_SHADOW "shadowdarkness=\"-1\"", true, 0, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"Darkness256", WITH_SHADOW "shadowdarkness=\"256\"", true, 0, 5, 150, 5, 5, 0},
        ShadowAttributeCase{"Darkness255", WITH_SHADOW "shadowdarkness=\"255\"", true, 0, 5, 255, 5, 5, 0},
        ShadowAttributeCase{"PositionSecondOutOfRange", WITH_SHADOW "shadowposition=\"3,30\"", true, 0, 5, 150, 5, 5,
                            0},
        ShadowAttributeCase{"PositionSemicolon", WITH_SHADOW "shadowposition=\"3;-4\"", true, 0, 5, 150, 3, -4, 0},
        ShadowAttributeCase{"PositionCommaBlanks", WITH_SHADOW "shadowposition=\"2,  7\"", true, 0, 5, 150, 2, 7, 0},
        ShadowAttributeCase{"PositionOneNumber", WITH_SHADOW "shadowposition=\"7\"", true, 0, 5, 150, 7, 0, 0},
        ShadowAttributeCase{"ColorWithoutHash", WITH_SHADOW "shadowcolor=\"26003B76\"", true, 0, 5, 150, 5, 5,
                            kShippedColor},
        ShadowAttributeCase{"ColorWith0x", WITH_SHADOW "shadowcolor=\"#0x3B76\"", true, 0, 5, 150, 5, 5, 0x3B76}),
    [](const ::testing::TestParamInfo<ShadowAttributeCase>& info) { return std::string(info.param.name); });
#undef WITH_SHADOW

class FrameTest : public ::testing::Test {
protected:
    // Calls SkinFolder before every test; its result is not used here.
    void SetUp() override { frame_test::SkinFolder(); }
};

TEST_F(FrameTest, AnswersTheKitFromItsDescription) {
    ASSERT_TRUE(frame_test::WriteSkin(L"answers.xml", frame_test::SkinWithWindowAttributes("")));
    FrameWindow window(L"answers.xml", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(IsWindow(window.Window()));
    wchar_t className[64] = {};
    GetClassNameW(window.Window(), className, 64);
    // The frame's window class is expected to be named after the probe frame.
    EXPECT_STREQ(className, L"ProbeFrame");
    RECT client{};
    GetClientRect(window.Window(), &client);
    EXPECT_EQ(client.right, 240);  // the skin's size: the skin file was found and built
}

struct StyleCase {
    const char* name;
    const char* attributes;
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

// Gets the per-test SetUp of FrameTest together with a StyleCase parameter.
class FrameStyle : public FrameTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(FrameStyle, LosesCaptionAndMaximiseBoxWithOrWithoutShadow) {
    const std::wstring skin = L"style_" + std::wstring(GetParam().name, GetParam().name + strlen(GetParam().name)) + L".xml";
    ASSERT_TRUE(frame_test::WriteSkin(skin, frame_test::SkinWithWindowAttributes(GetParam().attributes)));
    FrameWindow window(skin, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const LONG_PTR style = GetWindowLongPtrW(window.Window(), GWL_STYLE);
    // WS_BORDER and WS_DLGFRAME together make WS_CAPTION, so both must be cleared for the caption
    // to go.
    EXPECT_EQ(style & WS_BORDER, 0);
    EXPECT_EQ(style & WS_DLGFRAME, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);  // only those bits go
    EXPECT_NE(style & WS_THICKFRAME, 0);
}

// The same trim is expected with the shipped shadow attributes and with no attributes at all.
INSTANTIATE_TEST_SUITE_P(Skins, FrameStyle,
                         ::testing::Values(StyleCase{"Shadow", kShipped}, StyleCase{"NoShadow", ""}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, EscapeStopsInThePreFilterAndReturnGoesOnWithoutEffect) {
    ASSERT_TRUE(frame_test::WriteSkin(L"keys.xml", frame_test::SkinWithWindowAttributes(kShipped)));
    FrameWindow window(L"keys.xml", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    bool handled = false;
    // Escape key-down returns 0 and is marked handled, so it goes no further than the pre-filter.
    EXPECT_EQ(window.Frame().PreFilterMessage(WM_KEYDOWN, VK_ESCAPE, 0, handled), 0);
    EXPECT_TRUE(handled);
    // Set to true first so the test shows the filter itself clears the flag for Return.
    handled = true;
    EXPECT_EQ(window.Frame().PreFilterMessage(WM_KEYDOWN, VK_RETURN, 0, handled), 0);
    EXPECT_FALSE(handled);
    handled = true;
    // Only the key-down of Escape is taken; its key-up passes through unhandled.
    EXPECT_EQ(window.Frame().PreFilterMessage(WM_KEYUP, VK_ESCAPE, 0, handled), 0);
    EXPECT_FALSE(handled);
    // Lets any posted close message be handled before the window is checked for.
    shadow_test::PumpMessages();
    EXPECT_TRUE(IsWindow(window.Window()));  // nothing posted a close
}

TEST_F(FrameTest, DestroyingTheWindowTakesItsShadowPopupAlong) {
    ASSERT_TRUE(frame_test::WriteSkin(L"destroy.xml", frame_test::SkinWithWindowAttributes(kShipped)));
    FrameWindow window(L"destroy.xml", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND popup = window.Frame().Shadow().Popup();
    ASSERT_TRUE(IsWindow(popup));
    // The popup is expected to go with its frame window, with no message pumping in between.
    DestroyWindow(window.Window());
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(FrameTest, AFrameEndedWithItsWindowOpenTakesTheWindowAndPopupFirst) {
    ASSERT_TRUE(frame_test::WriteSkin(L"early.xml", frame_test::SkinWithWindowAttributes(kShipped)));
    // Owned directly rather than through FrameWindow, so the frame object can be ended while its
    // window is still open.
    auto frame = std::make_unique<frame_test::ProbeFrame>(L"early.xml");
    HWND window = frame->Create(nullptr, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 300, 200, 240, 160);
    ASSERT_TRUE(IsWindow(window));
    HWND popup = frame->Shadow().Popup();
    ASSERT_TRUE(IsWindow(popup));
    // Ending the frame object must destroy the frame window and the shadow popup before it is
    // gone.
    frame.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(popup));
    // Drains messages left over from the destruction before the next test starts.
    shadow_test::PumpMessages();
}

}  // namespace
