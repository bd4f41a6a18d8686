/*
 * Runs real top-level windows of the kit on this thread. Each test creates TestWindow instances
 * from the test skin file or from the package resource and drives them by synthetic mouse input,
 * posted keys, direct notifications or kit timers. It then pumps messages with PumpUntil until an
 * observed condition holds or kWaitMs passes. Suite setup sets the resource path and hands the kit
 * a package reader once, and suite teardown calls Term; one test calls Term in between and
 * restores the reader. Tests read a window's clicks and notifications vectors and set onNotify to
 * act from inside ShowModal's loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TarPackageReader.h"
#include "TestWindow.h"
#include "testing/ProcessWindows.h"

namespace {

using namespace DuiLib;
using kit_test::PumpUntil;
using kit_test::TarPackageReader;
using kit_test::TestWindow;

// Upper bound for each PumpUntil that waits on a condition; the fixed pauses of 100 to 300 ms only
// let input settle.
constexpr DWORD kWaitMs = 10000;

// Sends one mouse event with no coordinates, so it acts at the cursor's current position: a press,
// a release or a zero-length move.
void SendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

// SetCursorPos only moves the cursor; the zero move sent after it goes through the input queue as
// a mouse move at the new position.
void MoveMouseTo(POINT pt) {
    SetCursorPos(pt.x, pt.y);
    SendMouse(MOUSEEVENTF_MOVE);
}

class WindowTest : public ::testing::Test {
protected:
    // Runs once for all tests of the fixture, EscapeTest included, since it derives from
    // WindowTest.
    static void SetUpTestSuite() {
        CPaintManagerUI::SetResourcePath(kit_test::DataFolder());
        CPaintManagerUI::SetSevenZipReader(&TarPackageReader());
        CPaintManagerUI::UseSevenZipPackage(true);
    }
    static void TearDownTestSuite() { CPaintManagerUI::Term(); }
    // Parks the cursor near the screen's top-left corner, so the next test's window does not open
    // with one of its controls already under the cursor.
    void TearDown() override { MoveMouseTo(POINT{1, 1}); }
};

// The skin and an image exist only in the package under these names.
TEST_F(WindowTest, PackageResourceSkinBuildsTheWindow) {
    // Resource id 132 holds the package; pkgWnd.xml and the images it uses are read from it.
    TestWindow window(L"pkgWnd.xml", kResourcePackage, 132);
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    EXPECT_EQ(window.skinLoadedCount, 1);
    ASSERT_NE(window.FindControl(L"okBtn"), nullptr);
    // Images in the package are found under names written with either a backslash or a forward
    // slash.
    EXPECT_NE(window.GetPaintManager().GetImage(L"res\\pkgquad.png"), nullptr);
    EXPECT_NE(window.GetPaintManager().GetImage(L"res/btn_hot.png"), nullptr);
    // A second window takes the same open package.
    TestWindow second(L"pkgWnd.xml", kResourcePackage, 132);
    ASSERT_NE(second.CreateAt(120, 120), nullptr);
    EXPECT_EQ(second.skinLoadedCount, 1);
}

// Counts calls to the wrapped openMemory; it is global because the lambda captures nothing.
int g_packagesOpened = 0;

// The kit carries no reader of its own: packages open through the one the program hands it.
TEST_F(WindowTest, PackagesOpenThroughTheReaderHandedToTheKit) {
    // A copy of the tar reader with openMemory wrapped to count. It is static so that the object
    // whose address goes to the kit outlives this test body.
    static PackageReader counting = TarPackageReader();
    counting.openMemory = [](const void* bytes, std::uint32_t length) -> void* {
        ++g_packagesOpened;
        return TarPackageReader().openMemory(bytes, length);
    };
    CPaintManagerUI::Term();  // the package opened so far goes
    CPaintManagerUI::SetSevenZipReader(&counting);
    {
        TestWindow window(L"pkgWnd.xml", kResourcePackage, 132);
        ASSERT_NE(window.CreateAt(100, 100), nullptr);
        EXPECT_EQ(window.skinLoadedCount, 1);
        EXPECT_NE(window.FindControl(L"okBtn"), nullptr);
    }
    // One open for the window's build shows the kit went through this reader and opened the
    // package once.
    EXPECT_EQ(g_packagesOpened, 1);
    // Term drops the counting reader's package, and the shared reader is put back for the tests
    // that follow.
    CPaintManagerUI::Term();
    CPaintManagerUI::SetSevenZipReader(&TarPackageReader());
}

TEST_F(WindowTest, WindowElementSetsSizeRegionAndCustomAttributes) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    RECT rect{};
    GetWindowRect(window, &rect);
    // The expected 400 x 300 is the size given by the Window element of kitWnd.xml.
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    CPaintManagerUI& pm = window.GetPaintManager();
    EXPECT_STREQ(pm.GetWindowCustomAttribute(L"showshadow"), L"true");
    EXPECT_STREQ(pm.GetWindowCustomAttribute(L"shadowsize"), L"6");
    EXPECT_STREQ(pm.GetWindowCustomAttribute(L"shadowcolor"), L"#26003B76");
    EXPECT_EQ(pm.GetWindowCustomAttribute(L"shadowimage"), nullptr);
    EXPECT_EQ(pm.GetWindowCustomAttribute(L"caption"), nullptr);
    // Round corners make the window region that a shadow reads.
    RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn copies the region into this handle and returns ERROR when the window has none.
    // (0, 0) is cut off by the round corner, while the centre and a point on the right edge stay
    // in.
    ASSERT_NE(GetWindowRgn(window, region.Get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.Get(), 0, 0));
    EXPECT_TRUE(PtInRegion(region.Get(), 200, 150));
    EXPECT_TRUE(PtInRegion(region.Get(), 399, 150));
}

TEST_F(WindowTest, WindowIconComesFromTheIconResource) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    window.SetIcon(999);  // no such icon: nothing is set
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    window.SetIcon(135);
    const auto big = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(big, &info));
    BITMAP colour{};
    // An icon without a colour bitmap keeps its image in the mask, so the mask is measured then.
    // The bitmaps GetIconInfo creates belong to the caller and are deleted after.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(WindowTest, CaptionDragsExceptOverButtons) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    // WM_NCHITTEST takes screen coordinates, so client points are converted first.
    auto hitTest = [&](int x, int y) {
        POINT pt{x, y};
        ClientToScreen(window, &pt);
        return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    EXPECT_EQ(hitTest(150, 10), HTCAPTION);
    const POINT close = window.ScreenCentreOf(window.FindControl(L"closebtn"));
    POINT client = close;
    ScreenToClient(window, &client);
    // The close button sits in the title bar yet must report HTCLIENT, so it can be pressed
    // instead of starting a drag.
    EXPECT_EQ(hitTest(client.x, client.y), HTCLIENT);
    EXPECT_EQ(hitTest(150, 100), HTCLIENT);

    // A real drag on the caption moves the window. The system's move loop runs inside the
    // dispatch of the press, so the whole drag is queued before anything is dispatched.
    RECT before{};
    GetWindowRect(window, &before);
    POINT grip{150, 12};
    ClientToScreen(window, &grip);
    MoveMouseTo(grip);
    // Lets the move reach the window before the press is queued.
    PumpUntil([] { return false; }, 100);
    std::vector<INPUT> drag;
    // Absolute mouse input spans 0..65535 across the primary screen, so pixels are scaled by 65536
    // / screen size; for example x = 960 on a 1920-wide screen gives 32768.
    auto absolute = [](POINT pt, DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(pt.x, 65536, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = MulDiv(pt.y, 65536, GetSystemMetrics(SM_CYSCREEN));
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return input;
    };
    drag.push_back(absolute(grip, MOUSEEVENTF_LEFTDOWN));
    // Four steps of (10, 5) end at (40, 20), where the button is released as well; the window must
    // move by exactly that much.
    for (int step = 1; step <= 4; ++step) {
        drag.push_back(absolute(POINT{grip.x + 10 * step, grip.y + 5 * step}, 0));
    }
    drag.push_back(absolute(POINT{grip.x + 40, grip.y + 20}, MOUSEEVENTF_LEFTUP));
    SendInput(static_cast<UINT>(drag.size()), drag.data(), sizeof(INPUT));
    EXPECT_TRUE(PumpUntil(
        [&] {
            RECT now{};
            GetWindowRect(window, &now);
            return now.left == before.left + 40 && now.top == before.top + 20;
        },
        kWaitMs));
}

// Clicks as real mouse input at the centre of buttons of the package-built window.
TEST_F(WindowTest, ClickAtAControlCentreReachesOnControlClick) {
    TestWindow window(L"pkgWnd.xml", kResourcePackage, 132);
    ASSERT_NE(window.CreateAt(150, 150), nullptr);
    for (const wchar_t* name : {L"okBtn", L"nextBtn"}) {
        CControlUI* control = window.FindControl(name);
        ASSERT_NE(control, nullptr);
        window.clicks.clear();
        testing_support::ClickAtScreenPoint(window.ScreenCentreOf(control));
        // Streams the first character of the name, as a code, to tell the two buttons apart in a
        // failure.
        ASSERT_TRUE(PumpUntil([&] { return !window.clicks.empty(); }, kWaitMs)) << name[0];
        EXPECT_EQ(window.clicks, std::vector<CControlUI*>{control});
    }
    // A label takes no clicks.
    window.clicks.clear();
    testing_support::ClickAtScreenPoint(window.ScreenCentreOf(window.FindControl(L"textLbl")));
    // There is no condition to wait for: 300 ms lets a click arrive if one would.
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(window.clicks.empty());
}

// Pressing over okBtn makes it pushed. Moving to nextBtn clears hot but keeps pushed until the
// release, and releasing over nextBtn completes no click on either button.
TEST_F(WindowTest, HotAndPushedFollowTheMouseAndReleaseElsewhereIsNoClick) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(150, 150), nullptr);
    auto* ok = static_cast<CButtonUI*>(window.FindControl(L"okBtn"));
    auto* next = static_cast<CButtonUI*>(window.FindControl(L"nextBtn"));
    MoveMouseTo(window.ScreenCentreOf(ok));
    EXPECT_TRUE(PumpUntil([&] { return ok->IsHot(); }, kWaitMs));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpUntil([&] { return ok->IsPushed(); }, kWaitMs));
    MoveMouseTo(window.ScreenCentreOf(next));
    EXPECT_TRUE(PumpUntil([&] { return !ok->IsHot(); }, kWaitMs));
    SendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return !ok->IsPushed(); }, kWaitMs));
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(window.clicks.empty());
}

TEST_F(WindowTest, CloseButtonEndsTheModalLoopWithOne) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(150, 150), nullptr);
    CControlUI* close = window.FindControl(L"closebtn");
    // ShowModal blocks until the window closes, so the click is sent from a timer inside its loop;
    // the timer is killed first so only one click is sent.
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == kNotifyTimer) {
            window.GetPaintManager().KillTimer(msg.pSender, 1);
            testing_support::ClickAtScreenPoint(window.ScreenCentreOf(close));
        }
    };
    window.GetPaintManager().SetTimer(window.GetPaintManager().GetRoot(), 1, 100);
    // ShowModal returns the result the close button closes with, and the handle is cleared once
    // the window is gone.
    EXPECT_EQ(window.ShowModal(), 1u);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_EQ(window.clicks, std::vector<CControlUI*>{close});
}

TEST_F(WindowTest, BaseClickHandlingMinimisesMaximisesRestoresAndCloses) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    // nextBtn is renamed and a click notification sent directly, so the base click handling acts
    // on the name with no mouse input.
    CControlUI* button = window.FindControl(L"nextBtn");
    // Read at once: without a window manager on the test display, Wine gives up a maximised
    // state at the next display events.
    auto clickAs = [&](const wchar_t* name) {
        button->SetName(name);
        window.GetPaintManager().SendNotify(button, kNotifyClick);
    };
    clickAs(L"maxbtn");
    EXPECT_TRUE(IsZoomed(window));
    RECT work{}, rect{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window, &rect);
    EXPECT_TRUE(EqualRect(&work, &rect));  // maximised over the work area, not beyond it
    clickAs(L"restorebtn");
    EXPECT_FALSE(IsZoomed(window));
    clickAs(L"minbtn");
    EXPECT_TRUE(IsIconic(window));
    clickAs(L"restorebtn");
    EXPECT_FALSE(IsIconic(window));
    clickAs(L"closeBtn");  // names are compared exactly
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(IsWindow(window));
    clickAs(L"closebtn");
    // After the exact name the window goes away, and the test pumps until its handle is cleared.
    EXPECT_TRUE(PumpUntil([&] { return window.GetHWND() == nullptr; }, kWaitMs));
}

TEST_F(WindowTest, ControlTimersTickUntilKilled) {
    TestWindow window(L"kitWnd.xml");
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    CPaintManagerUI& pm = window.GetPaintManager();
    CControlUI* root = pm.GetRoot();
    CControlUI* label = window.FindControl(L"textLbl");
    // Counts timer notifications from one sender with one id among all the window has recorded.
    auto ticks = [&](CControlUI* sender, WPARAM id) {
        int count = 0;
        for (const TNotifyUI& msg : window.notifications) {
            count += msg.sType == kNotifyTimer && msg.pSender == sender && msg.wParam == id ? 1 : 0;
        }
        return count;
    };
    // The same id 7 on two controls makes two separate timers: each sender ticks, and killing
    // root's leaves label's running.
    ASSERT_TRUE(pm.SetTimer(root, 7, 20));
    ASSERT_TRUE(pm.SetTimer(label, 7, 20));
    EXPECT_TRUE(PumpUntil([&] { return ticks(root, 7) >= 3 && ticks(label, 7) >= 3; }, kWaitMs));
    EXPECT_TRUE(pm.KillTimer(root, 7));
    // A second kill of a timer already gone returns false.
    EXPECT_FALSE(pm.KillTimer(root, 7));
    const int rootTicks = ticks(root, 7);
    const int labelTicks = ticks(label, 7);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(ticks(root, 7), rootTicks);
    EXPECT_GT(ticks(label, 7), labelTicks);
    // The one-argument form stops the label's timer before the window is destroyed.
    pm.KillTimer(label);
}

TEST_F(WindowTest, CloseWithResultFromInsideTheModalLoop) {
    TestWindow owner(L"kitWnd.xml");
    ASSERT_NE(owner.CreateAt(80, 80), nullptr);
    TestWindow dialog(L"kitWnd.xml");
    ASSERT_NE(dialog.CreateAt(120, 120, owner), nullptr);
    BOOL ownerEnabledInside = TRUE;
    // Runs inside the dialog's modal loop, where the owner must be disabled; the owner is enabled
    // again once ShowModal returns.
    dialog.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == kNotifyTimer) {
            ownerEnabledInside = IsWindowEnabled(owner);
            dialog.Close(42);
            dialog.Close(43);  // the first request wins: the window is gone by the second
        }
    };
    dialog.GetPaintManager().SetTimer(dialog.GetPaintManager().GetRoot(), 1, 50);
    EXPECT_EQ(dialog.ShowModal(), 42u);
    EXPECT_EQ(dialog.GetHWND(), nullptr);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Closing a window that is gone does nothing.
    dialog.Close(5);
}

struct KeyCase {
    bool swallowEscape;
    WPARAM key;
    UINT result;  // 1: closed by the key, 99: still open when the test closed it
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << (c.swallowEscape ? "swallowing filter, key " : "kit filter, key ") << c.key;
}

class EscapeTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EscapeTest, DefaultKeysGoThroughThePreFilter) {
    const KeyCase c = GetParam();
    TestWindow window(L"kitWnd.xml");
    window.swallowEscape = c.swallowEscape;
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    int tick = 0;
    // At 50 ms per tick the key is posted on the first tick. The sixth tick, about 250 ms later,
    // closes with 99 if the key has not closed the window already.
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType != kNotifyTimer) {
            return;
        }
        ++tick;
        if (tick == 1) {
            // Posted, not sent, so the key passes through the message loop and its pre-filters;
            // lParam 1 is a repeat count of one.
            PostMessageW(window, WM_KEYDOWN, c.key, 1);
        } else if (tick == 6) {
            window.Close(99);
        }
    };
    window.GetPaintManager().SetTimer(window.GetPaintManager().GetRoot(), 1, 50);
    EXPECT_EQ(window.ShowModal(), c.result);
}

// Escape closes only through the kit's filter. Return closes in neither case, and a filter that
// swallows Escape keeps the window open.
INSTANTIATE_TEST_SUITE_P(Keys, EscapeTest,
                         ::testing::Values(KeyCase{false, VK_ESCAPE, 1}, KeyCase{false, VK_RETURN, 99},
                                           KeyCase{true, VK_ESCAPE, 99}, KeyCase{true, VK_RETURN, 99}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.swallowEscape ? "Swallowing" : "Kit") +
                                    (info.param.key == VK_ESCAPE ? "Escape" : "Return");
                         });

TEST_F(WindowTest, MissingOrEmptyResourceLeavesTheWindowWithoutSkin) {
    // 999 names no resource and 133 an empty one. In both the window is still created, but
    // OnSkinLoaded never runs and there is no root.
    for (int id : {999, 133}) {
        TestWindow window(L"kitWnd.xml", kResourcePackage, id);
        ASSERT_NE(window.CreateAt(100, 100), nullptr) << id;
        EXPECT_EQ(window.skinLoadedCount, 0) << id;
        EXPECT_EQ(window.GetPaintManager().GetRoot(), nullptr) << id;
    }
    // The package taken before stays usable.
    TestWindow window(L"pkgWnd.xml", kResourcePackage, 132);
    ASSERT_NE(window.CreateAt(100, 100), nullptr);
    EXPECT_EQ(window.skinLoadedCount, 1);
}

TEST_F(WindowTest, CentresOverTheOwnerOrTheWorkArea) {
    TestWindow owner(L"kitWnd.xml");
    ASSERT_NE(owner.CreateAt(50, 60), nullptr);
    TestWindow owned(L"kitWnd.xml");
    ASSERT_NE(owned.CreateAt(300, 300, owner), nullptr);
    // With an owner, CenterWindow centres over it. Both windows use kitWnd.xml, so the owned one
    // lands exactly on the owner's corner.
    owned.CenterWindow();
    RECT ownerRect{}, ownedRect{};
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(owned, &ownedRect);
    EXPECT_EQ(ownedRect.left, ownerRect.left);  // same size: same place
    EXPECT_EQ(ownedRect.top, ownerRect.top);

    TestWindow alone(L"kitWnd.xml");
    ASSERT_NE(alone.CreateAt(0, 0), nullptr);
    alone.CenterWindow();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rect{};
    GetWindowRect(alone, &rect);
    // Centres are compared within 1 because halving an odd width or height rounds down.
    EXPECT_NEAR((rect.left + rect.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

}  // namespace
