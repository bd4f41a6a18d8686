// The own message box with the shipped skin from the skin package: results, texts, caption,
// placement over its owner and the owner's state while it runs.
#include "FrameTestSetup.h"
#include "MessageBoxWnd.h"
#include "ShadowTestWindows.h"
#include "win32/WindowDC.h"
#include "windowkit/LabelUI.h"
#include "windowkit/RenderEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// The shipped skin is MessageBox1Wnd.xml from the resource package. It ends in the same
// MessageBox1Wnd that the timer callbacks pass to FindWindowW as the class name.
const DuiLib::FrameDescription kDescription{DuiLib::kResourcePackage, 132, L"", L"MessageBox1Wnd.xml",
                                            L"MessageBox1Wnd"};

// What a test does with the box once it is up, on the UI thread, from inside the modal loop.
using BoxAction = std::function<void(HWND box, CMessageBoxWnd& wnd)>;
// Timer callbacks carry no context pointer, so RunBox hands over the action and ActOnBox reports
// the box it found through these globals. g_seenBox lets a test check afterwards that the window
// is gone.
BoxAction g_action;
HWND g_seenBox = nullptr;

CMessageBoxWnd* BoxObject(HWND box) {
    // The frame keeps its CWindowWnd pointer in GWLP_USERDATA. The dynamic_cast gives null for any
    // other object, and ActOnBox then skips the action.
    return dynamic_cast<CMessageBoxWnd*>(reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(box, GWLP_USERDATA)));
}

void CALLBACK ActOnBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(L"MessageBox1Wnd", nullptr);
    // Polled every 50 ms until the box exists and is visible, so the action never runs against a
    // window that is not yet shown.
    if (box == nullptr || !IsWindowVisible(box)) return;
    // Killing the timer before acting makes the action run only once per box.
    KillTimer(nullptr, timer);
    g_seenBox = box;
    if (CMessageBoxWnd* wnd = BoxObject(box)) g_action(box, *wnd);
}

// A box that is still up after the test's time closes without a click, so no test can hang.
void CALLBACK CloseLeftBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND box = FindWindowW(L"MessageBox1Wnd", nullptr)) PostMessageW(box, WM_CLOSE, 0, 0);
}

int RunBox(HWND owner, const wchar_t* text, BoxAction action,
           const DuiLib::FrameDescription& description = kDescription) {
    frame_test::SkinFolder();
    g_action = std::move(action);
    g_seenBox = nullptr;
    // Thread timers (no window) must be set before ShowMessageBox, which blocks; they then fire
    // from the message loop it runs while the box is up.
    const UINT_PTR actTimer = SetTimer(nullptr, 0, 50, ActOnBox);
    const UINT_PTR guardTimer = SetTimer(nullptr, 0, 30000, CloseLeftBox);
    const int result = ShowMessageBox(owner, description, text);
    // Both timers are killed once the box returns, so a leftover timer cannot fire into a later
    // test.
    KillTimer(nullptr, actTimer);
    KillTimer(nullptr, guardTimer);
    return result;
}

// Posts the close that the window menu or title bar would send, instead of clicking a control.
void SystemClose(HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }

// A press and release of the left button at the centre of a control, as the window receives them.
void ClickControl(HWND box, DuiLib::CControlUI* control) {
    const RECT& pos = control->GetPos();
    // Control positions are in client coordinates, which is what mouse messages carry in lParam.
    // The posted move, press and release are handled in this order after the action returns.
    const LPARAM point = MAKELPARAM((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
    PostMessageW(box, WM_MOUSEMOVE, 0, point);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(box, WM_LBUTTONUP, 0, point);
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { frame_test::SkinFolder(); }
    // Whatever a test left queued is pumped before the next test starts.
    void TearDown() override { shadow_test::PumpMessages(); }
};

TEST_F(MessageBoxTest, CloseButtonGivesTwo) {
    const int result = RunBox(nullptr, L"text", [](HWND box, CMessageBoxWnd& wnd) {
        DuiLib::CControlUI* close = wnd.FindControl(L"closebtn");
        ASSERT_NE(close, nullptr);
        ClickControl(box, close);
    });
    // The shipped close button yields kMessageBoxOther, and the box window is destroyed by the
    // time ShowMessageBox returns.
    EXPECT_EQ(result, kMessageBoxOther);
    EXPECT_FALSE(IsWindow(g_seenBox));
}

// A box skin with both of the box's own buttons and a third that does not close it, below the
// caption area.
constexpr char kButtonSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="360,180" caption="0,0,0,30">
  <VerticalLayout bkcolor="#FFFFFFFF">
    <Control height="60"/>
    <HorizontalLayout height="40">
      <Button name="okBtn" width="80" text="OK"/>
      <Button name="cancelBtn" width="80" text="Cancel"/>
      <Button name="otherBtn" width="80" text="Other"/>
    </HorizontalLayout>
    <Label name="textLbl" text="TEXT"/>
  </VerticalLayout>
</Window>
)";

// name labels the case, button is the control clicked, and result is what ShowMessageBox must
// return.
struct ButtonCase {
    const char* name;
    const wchar_t* button;
    int result;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxButtons : public MessageBoxTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MessageBoxButtons, TheLastClickGivesTheResult) {
    // The test skin is written as a file and loaded with kResourceFile. It keeps the same class
    // name, so the timers still find the box.
    ASSERT_TRUE(frame_test::WriteSkin(L"box_buttons.xml", kButtonSkin));
    const DuiLib::FrameDescription description{DuiLib::kResourceFile, 0, L"", L"box_buttons.xml", L"MessageBox1Wnd"};
    const wchar_t* name = GetParam().button;
    const int result = RunBox(
        nullptr, L"text",
        [name](HWND box, CMessageBoxWnd& wnd) {
            DuiLib::CControlUI* button = wnd.FindControl(name);
            ASSERT_NE(button, nullptr);
            ClickControl(box, button);
            SystemClose(box);  // a button that closes the box has done so before this arrives
        },
        description);
    // For okBtn and cancelBtn the click has already closed the box. For otherBtn the box stays up
    // until the posted system close, yet the expected result is still the click's
    // kMessageBoxOther.
    EXPECT_EQ(result, GetParam().result);
    EXPECT_FALSE(IsWindow(g_seenBox));
}

INSTANTIATE_TEST_SUITE_P(Skin, MessageBoxButtons,
                         ::testing::Values(ButtonCase{"Ok", L"okBtn", kMessageBoxOk},
                                           ButtonCase{"Cancel", L"cancelBtn", kMessageBoxCancel},
                                           ButtonCase{"Other", L"otherBtn", kMessageBoxOther}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, SystemCloseGivesOneAndEscapeAndReturnDoNotClose) {
    bool aliveAfterKeys = false;
    const int result = RunBox(nullptr, L"text", [&](HWND box, CMessageBoxWnd&) {
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        // Checked once the modal loop has taken both keys.
        static HWND s_box;
        // A TIMERPROC must be a captureless lambda, so the box and the flag reach it through
        // function statics set just before the timer.
        static bool* s_alive;
        s_box = box;
        s_alive = &aliveAfterKeys;
        // 300 ms after both keys were posted, the box must still be up and visible; the system
        // close then ends the run.
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            *s_alive = IsWindow(s_box) && IsWindowVisible(s_box);
            SystemClose(s_box);
        });
    });
    EXPECT_TRUE(aliveAfterKeys);
    // With no button clicked, the system close gives kMessageBoxCancel.
    EXPECT_EQ(result, kMessageBoxCancel);
}

struct TextCase {
    const char* name;
    const wchar_t* text;
    const wchar_t* shown;
    int lines;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxText : public MessageBoxTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MessageBoxText, ShowsTheTextTheFixedCaptionAndTheWindowText) {
    std::wstring shown, caption, windowText;
    int lineCount = 0;
    // Everything is read inside the action while the box is up, because the window and its labels
    // are gone once RunBox returns.
    RunBox(nullptr, GetParam().text, [&](HWND box, CMessageBoxWnd& wnd) {
        auto* text = dynamic_cast<DuiLib::CLabelUI*>(wnd.TextLabel());
        ASSERT_NE(text, nullptr);
        ASSERT_NE(wnd.CaptionLabel(), nullptr);
        shown = text->GetText();
        caption = wnd.CaptionLabel()->GetText();
        wchar_t title[64] = {};
        GetWindowTextW(box, title, 64);
        windowText = title;
        // Lines as the label lays its text out in its own font and width.
        const win32::WindowDC dc(box);
        const SIZE line = DuiLib::CRenderEngine::MeasureText(dc.Get(), &wnd.GetPaintManager(), L"X", text->GetFont(),
                                                            text->GetTextStyle());
        const SIZE all = DuiLib::CRenderEngine::MeasureText(dc.Get(), &wnd.GetPaintManager(), shown, text->GetFont(),
                                                           text->GetTextStyle());
        // The line count is the text's height divided by one line's height, e.g. 2 for the
        // two-line case. Empty text gives 0, and a zero line height never reaches the division.
        lineCount = shown.empty() || line.cy == 0 ? 0 : all.cy / line.cy;
        SystemClose(box);
    });
    EXPECT_EQ(shown, GetParam().shown);
    // Caption and window title come from the skin and stay the same whatever text is passed.
    EXPECT_EQ(caption, L"温馨提示");
    EXPECT_EQ(windowText, L"消息框");
    EXPECT_EQ(lineCount, GetParam().lines);
}

// A null text leaves the label with the skin's own TEXT on one line, an empty text clears it, and
// the two-line text breaks at its \r\n.
INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxText,
    ::testing::Values(TextCase{"Empty", L"", L"", 0}, TextCase{"None", nullptr, L"TEXT", 1},
                      TextCase{"TwoLines", L"卸载程序检测到Lumetra\r\n正在运行，请退出程序后重试",
                               L"卸载程序检测到Lumetra\r\n正在运行，请退出程序后重试", 2}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, SitsCentredOverItsDisabledOwnerWhichIsEnabledAfterwards) {
    // The owner spans 120..720 by 90..490, so its centre is (420, 290).
    shadow_test::OwnerWindow owner(RECT{120, 90, 720, 490}, WS_VISIBLE, -1);
    RECT box{};
    bool ownerEnabled = true;
    const int result = RunBox(owner.Get(), L"text", [&](HWND window, CMessageBoxWnd&) {
        GetWindowRect(window, &box);
        ownerEnabled = IsWindowEnabled(owner.Get()) != FALSE;
        SystemClose(window);
    });
    EXPECT_EQ(result, kMessageBoxCancel);
    EXPECT_EQ(box.right - box.left, 360);
    EXPECT_EQ(box.bottom - box.top, 180);
    // The 360 by 180 box must centre on that point, within one pixel to allow for integer halving.
    EXPECT_NEAR((box.left + box.right) / 2, 420, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, 290, 1);
    // The owner is disabled while the box is up and enabled again after the box returns.
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner.Get()));
}

TEST_F(MessageBoxTest, ShippedSkinGivesTheBoxItsShadow) {
    int size = 0, sharpness = 0, darkness = 0, x = 0, y = 0;
    COLORREF color = 0;
    RECT shadowRect{}, boxRect{};
    RunBox(nullptr, L"text", [&](HWND box, CMessageBoxWnd& wnd) {
        // Reads the shadow settings the shipped skin gave this box, plus the screen rectangles of
        // the shadow's popup and of the box.
        const CWndShadow& shadow = wnd.Shadow();
        size = shadow.Size();
        sharpness = shadow.Sharpness();
        darkness = shadow.Darkness();
        x = shadow.XOffset();
        y = shadow.YOffset();
        color = shadow.Color();
        GetWindowRect(shadow.Popup(), &shadowRect);
        GetWindowRect(box, &boxRect);
        SystemClose(box);
    });
    EXPECT_EQ(size, 6);
    EXPECT_EQ(sharpness, 10);
    EXPECT_EQ(darkness, 20);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(color, 0x26003B76u);
    // With size 6 and offsets of 1, the popup begins 6 - 1 = 5 pixels left of and above the box.
    EXPECT_EQ(shadowRect.left, boxRect.left - 5);
    EXPECT_EQ(shadowRect.top, boxRect.top - 5);
    // The popup is 6 pixels larger on each side, so 360 + 12 by 180 + 12.
    EXPECT_EQ(shadowRect.right - shadowRect.left, 360 + 12);
    EXPECT_EQ(shadowRect.bottom - shadowRect.top, 180 + 12);
}

}  // namespace
