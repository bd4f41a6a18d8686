// The shadow popup: class registration, attaching, the owner hook's messages, the setters and
// the owner list.
#include "ShadowTestWindows.h"
#include "WndShadow.h"
#include "WndShadowTestAccess.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using shadow_test::OwnerWindow;
using shadow_test::PumpMessages;

// The owner's rectangle in screen coordinates. With size 6 and offsets 1, 1, ExpectedPopupRect
// turns it into {195, 145, 327, 237}.
constexpr RECT kOwnerRect{200, 150, 320, 230};  // 120 x 80
constexpr int kRounded = 12;

// The first registration of the process, whichever test asks first.
bool FirstRegistration() {
    // The static local runs the registration once per process and keeps its first result. A test
    // that calls this later still learns whether that first attempt registered the class, and the
    // direct second call in RegistersTheClassOnceOnly can expect a refusal.
    static const bool first = CWndShadow::RegisterShadowClass(GetModuleHandleW(nullptr));
    return first;
}

// The rectangle starts zeroed, so a handle GetWindowRect cannot read gives {0, 0, 0, 0} rather
// than stack garbage.
RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Where the popup lies for an owner rectangle: grown by the size on each side, then offset.
RECT ExpectedPopupRect(const RECT& owner, int size, int x, int y) {
    // For size -5 and offsets 1, 1 the result is {206, 156, 316, 226}: 110 x 70, inside the owner.
    return RECT{owner.left + x - size, owner.top + y - size, owner.right + x + size, owner.bottom + y + size};
}

// The sides are compared one by one so a failure names the side that differs.
void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Size 6 with offsets 1, 1 put the popup's corner 5 pixels left of and above the owner's and make
// it 12 pixels wider and taller.
void SetShipped(CWndShadow& shadow) {
    shadow.SetShadowSize(6);
    shadow.SetShadowSharpness(10);
    shadow.SetShadowDarkness(20);
    shadow.SetShadowPosition(1, 1);
    shadow.SetShadowColor(0x26003B76);
}

// SetUp registers the class before any test attaches a shadow. TearDown runs PumpMessages after
// each test, before the next test's windows are made.
class WndShadowTest : public ::testing::Test {
protected:
    void SetUp() override { FirstRegistration(); }
    void TearDown() override { PumpMessages(); }
};

// SetUp has already asked, so true here means this process's first registration succeeded.
// Registering the same class again is then refused.
TEST_F(WndShadowTest, RegistersTheClassOnceOnly) {
    EXPECT_TRUE(FirstRegistration());
    EXPECT_FALSE(CWndShadow::RegisterShadowClass(GetModuleHandleW(nullptr)));
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"DuiShadowWnd", &info));
    EXPECT_EQ(info.lpfnWndProc, &CWndShadow::ShadowWindowProc);
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
}

// Before AttachShadow the popup is INVALID_HANDLE_VALUE, not null. A setter still accepts its
// value, RedrawShadow makes no popup, and Status has no flag set, not even kShadowEnabled.
TEST_F(WndShadowTest, UntilAttachedThePopupIsTheInvalidHandleAndNothingIsDrawn) {
    CWndShadow shadow;
    EXPECT_EQ(shadow.Popup(), static_cast<HWND>(INVALID_HANDLE_VALUE));
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    EXPECT_TRUE(shadow.SetShadowSize(4));
    shadow.RedrawShadow(owner.Get());
    EXPECT_EQ(shadow.Popup(), static_cast<HWND>(INVALID_HANDLE_VALUE));
    EXPECT_EQ(shadow.Status(), 0);
}

// WS_EX_LAYERED with WS_EX_TRANSPARENT lets mouse input fall through to the windows below, and
// MA_NOACTIVATE keeps a click from activating the popup. The owner's window procedure is replaced
// by OwnerWindowProc, the hook through which later tests see moves, shows and paints reach the
// popup.
TEST_F(WndShadowTest, PopupIsAnOwnedClickThroughLayeredWindowThatIsNeverActivated) {
    CWndShadow shadow;
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    HWND popup = shadow.Popup();
    ASSERT_TRUE(IsWindow(popup));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner.Get());
    const LONG_PTR exStyle = GetWindowLongPtrW(popup, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT), static_cast<LONG_PTR>(WS_EX_LAYERED | WS_EX_TRANSPARENT));
    EXPECT_EQ(SendMessageW(popup, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owner.Get()), 0), MA_NOACTIVATE);
    EXPECT_EQ(GetWindowLongPtrW(owner.Get(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CWndShadow::OwnerWindowProc));
}

// prepareOwner puts the still-hidden owner into the case's state before attaching. status and
// popupShown are what the shadow should report right after AttachShadow.
struct AttachCase {
    const char* name;
    std::function<void(HWND)> prepareOwner;
    uint8_t status;
    bool popupShown;
};

// Without this overload gtest would print the case, which holds a std::function, as raw bytes.
void PrintTo(const AttachCase& c, std::ostream* out) { *out << c.name; }

class WndShadowAttach : public WndShadowTest, public ::testing::WithParamInterface<AttachCase> {};

// The owner is made without WS_VISIBLE and its state is set and settled before attaching, so the
// flags come from what AttachShadow reads at that moment.
TEST_P(WndShadowAttach, StatusAndPopupFollowTheOwnersState) {
    CWndShadow shadow;
    OwnerWindow owner(kOwnerRect, 0, kRounded);
    GetParam().prepareOwner(owner.Get());
    PumpMessages();
    shadow.AttachShadow(owner.Get());
    EXPECT_EQ(shadow.Status(), GetParam().status);
    EXPECT_EQ(IsWindowVisible(shadow.Popup()) != FALSE, GetParam().popupShown);
}

// A hidden owner leaves only kShadowEnabled. A maximised or minimised owner counts as visible, yet
// its shadow stays hidden. Only a normally shown owner sets all three flags and shows the popup.
INSTANTIATE_TEST_SUITE_P(
    OwnerStates, WndShadowAttach,
    ::testing::Values(
        AttachCase{"Hidden", [](HWND) {}, CWndShadow::kShadowEnabled, false},
        AttachCase{"Shown", [](HWND owner) { ShowWindow(owner, SW_SHOWNA); },
                   CWndShadow::kShadowEnabled | CWndShadow::kOwnerVisible | CWndShadow::kShadowVisible, true},
        AttachCase{"Maximised", [](HWND owner) { ShowWindow(owner, SW_MAXIMIZE); },
                   CWndShadow::kShadowEnabled | CWndShadow::kOwnerVisible, false},
        AttachCase{"Minimised", [](HWND owner) { ShowWindow(owner, SW_SHOWMINNOACTIVE); },
                   CWndShadow::kShadowEnabled | CWndShadow::kOwnerVisible, false}),
    [](const ::testing::TestParamInfo<AttachCase>& info) { return std::string(info.param.name); });

// size grows or shrinks the popup on each side; x and y move it.
struct PlacementCase {
    int size, x, y;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << "size " << c.size << ", offsets " << c.x << ", " << c.y;
}

class WndShadowPlacement : public WndShadowTest, public ::testing::WithParamInterface<PlacementCase> {};

// The values are set before attaching, so AttachShadow's first placement must already use them.
TEST_P(WndShadowPlacement, PopupIsTheOwnerGrownBySizeAndMovedByTheOffsets) {
    const PlacementCase& c = GetParam();
    CWndShadow shadow;
    ASSERT_TRUE(shadow.SetShadowSize(c.size));
    ASSERT_TRUE(shadow.SetShadowPosition(c.x, c.y));
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(kOwnerRect, c.size, c.x, c.y));
}

// {0, 5, 5} keeps the owner's 120 x 80 at {205, 155, 325, 235}. {20, -20, 20} gives {160, 150,
// 320, 270}.
INSTANTIATE_TEST_SUITE_P(Values, WndShadowPlacement,
                         ::testing::Values(PlacementCase{6, 1, 1},  // 12 larger, 5 left of and above the owner
                                           PlacementCase{-5, 1, 1},  // 10 smaller, at the owner's corner + 6
                                           PlacementCase{0, 5, 5}, PlacementCase{20, -20, 20}),
    testing_support::NamedBy([](const PlacementCase& c) {
        return "size " + std::to_string(c.size) + " at " + std::to_string(c.x) + " " + std::to_string(c.y);
    }));

// Here the setters run after attaching, while the owner is shown, so the popup is already placed
// anew when they return: left 195 and top 145, 132 x 92.
TEST_F(WndShadowTest, ShippedValuesPlaceTheCornerFiveLeftAndAboveWithTwelveMorePixels) {
    CWndShadow shadow;
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    SetShipped(shadow);
    const RECT popup = WindowRectOf(shadow.Popup());
    EXPECT_EQ(popup.left, kOwnerRect.left - 5);
    EXPECT_EQ(popup.top, kOwnerRect.top - 5);
    EXPECT_EQ(popup.right - popup.left, 120 + 12);
    EXPECT_EQ(popup.bottom - popup.top, 80 + 12);
}

// The owner keeps its 120 x 80, so it lies at {340, 260, 460, 340}, and the hook moves the popup
// to {335, 255, 467, 347}.
TEST_F(WndShadowTest, PopupFollowsTheOwnersMoves) {
    CWndShadow shadow;
    SetShipped(shadow);
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    SetWindowPos(owner.Get(), nullptr, 340, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(RECT{340, 260, 460, 340}, 6, 1, 1));
}

// set returns the setter's result. The five ints are the values the getters must show afterwards.
struct SetterCase {
    const char* name;
    std::function<bool(CWndShadow&)> set;
    bool accepted;
    int size, sharpness, darkness, x, y;  // afterwards
};

void PrintTo(const SetterCase& c, std::ostream* out) { *out << c.name; }

// No WndShadowTest fixture: these cases only call setters on a shadow that never attaches, so no
// class registration is needed.
class WndShadowSetters : public ::testing::TestWithParam<SetterCase> {};

// Every case starts from a fresh shadow, so a refused value must leave the defaults untouched.
TEST_P(WndShadowSetters, RefuseValuesOutOfRangeAndKeepTheEarlierOnes) {
    const SetterCase& c = GetParam();
    CWndShadow shadow;
    EXPECT_EQ(c.set(shadow), c.accepted);
    EXPECT_EQ(shadow.Size(), c.size);
    EXPECT_EQ(shadow.Sharpness(), c.sharpness);
    EXPECT_EQ(shadow.Darkness(), c.darkness);
    EXPECT_EQ(shadow.XOffset(), c.x);
    EXPECT_EQ(shadow.YOffset(), c.y);
}

// Defaults are size 0, sharpness 5, darkness 150 and offsets 5, 5. Size is accepted at -20 and
// refused at -21 and 25. Sharpness is accepted at 20 and refused at 21 and at -1, which wraps to
// the largest unsigned. Darkness is accepted at 255 and refused at 256 and -1. A position pair is
// refused whole: in Position0And21 the valid 0 is not stored either.
INSTANTIATE_TEST_SUITE_P(
    Ranges, WndShadowSetters,
    ::testing::Values(
        SetterCase{"Defaults", [](CWndShadow&) { return true; }, true, 0, 5, 150, 5, 5},
        SetterCase{"Size25", [](CWndShadow& s) { return s.SetShadowSize(25); }, false, 0, 5, 150, 5, 5},
        SetterCase{"SizeMinus21", [](CWndShadow& s) { return s.SetShadowSize(-21); }, false, 0, 5, 150, 5, 5},
        SetterCase{"SizeMinus20", [](CWndShadow& s) { return s.SetShadowSize(-20); }, true, -20, 5, 150, 5, 5},
        SetterCase{"Sharpness20", [](CWndShadow& s) { return s.SetShadowSharpness(20); }, true, 0, 20, 150, 5, 5},
        SetterCase{"Sharpness21", [](CWndShadow& s) { return s.SetShadowSharpness(21); }, false, 0, 5, 150, 5, 5},
        SetterCase{"SharpnessMinus1", [](CWndShadow& s) { return s.SetShadowSharpness(static_cast<unsigned>(-1)); },
                   false, 0, 5, 150, 5, 5},
        SetterCase{"DarknessMinus1", [](CWndShadow& s) { return s.SetShadowDarkness(static_cast<unsigned>(-1)); },
                   false, 0, 5, 150, 5, 5},
        SetterCase{"Darkness256", [](CWndShadow& s) { return s.SetShadowDarkness(256); }, false, 0, 5, 150, 5, 5},
        SetterCase{"Darkness255", [](CWndShadow& s) { return s.SetShadowDarkness(255); }, true, 0, 5, 255, 5, 5},
        SetterCase{"Position0And21", [](CWndShadow& s) { return s.SetShadowPosition(0, 21); }, false, 0, 5, 150, 5, 5},
        SetterCase{"PositionMinus21And0", [](CWndShadow& s) { return s.SetShadowPosition(-21, 0); }, false, 0, 5,
                   150, 5, 5},
        SetterCase{"PositionEdges", [](CWndShadow& s) { return s.SetShadowPosition(-20, 20); }, true, 0, 5, 150,
                   -20, 20}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// The colour has no range check: the default is 0, and an all-ones value is taken and kept.
TEST(WndShadowColor, AnyColourIsStored) {
    CWndShadow shadow;
    EXPECT_EQ(shadow.Color(), 0u);
    EXPECT_TRUE(shadow.SetShadowColor(0xFFFFFFFF));
    EXPECT_EQ(shadow.Color(), 0xFFFFFFFFu);
}

// The offsets are still the default 5, 5, so size 10 while shown moves the popup at once to {195,
// 145, 335, 245}.
TEST_F(WndShadowTest, SetterRedrawsAtOnceWhileShownAndOnlyStoresWhileHidden) {
    CWndShadow shadow;
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    ASSERT_TRUE(shadow.SetShadowSize(10));
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(kOwnerRect, 10, 5, 5));

    // Hiding the owner hides the popup and leaves only kShadowEnabled. A new size is stored, but
    // the popup keeps its size-10 rectangle.
    ShowWindow(owner.Get(), SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(shadow.Popup()));
    EXPECT_EQ(shadow.Status(), CWndShadow::kShadowEnabled);
    ASSERT_TRUE(shadow.SetShadowSize(3));
    EXPECT_EQ(shadow.Size(), 3);
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(kOwnerRect, 10, 5, 5));

    // Shown again: the redraw waits for the owner's paint.
    ShowWindow(owner.Get(), SW_SHOWNA);
    // RDW_UPDATENOW makes the owner paint before RedrawWindow returns. The hook handles that
    // paint, clears the pending redraw and applies size 3: {202, 152, 328, 238}.
    EXPECT_TRUE(IsWindowVisible(shadow.Popup()));
    EXPECT_TRUE(WndShadowTestAccess::RedrawPending(shadow));
    RedrawWindow(owner.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(WndShadowTestAccess::RedrawPending(shadow));
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(kOwnerRect, 3, 5, 5));
}

// Expected rectangles use the owner's rectangle after restoring, not kOwnerRect, because restoring
// decides where the owner lies.
TEST_F(WndShadowTest, RestoringAfterMinimisingRedrawsWithTheNextPaint) {
    CWndShadow shadow;
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    ShowWindow(owner.Get(), SW_SHOWMINNOACTIVE);
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(shadow.Popup()));
    EXPECT_EQ(shadow.Status() & CWndShadow::kShadowVisible, 0);
    ASSERT_TRUE(shadow.SetShadowSize(8));

    ShowWindow(owner.Get(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(shadow.Popup()));
    EXPECT_NE(shadow.Status() & CWndShadow::kShadowVisible, 0);
    EXPECT_TRUE(WndShadowTestAccess::RedrawPending(shadow));  // 0 x 0 grew to 120 x 80
    RedrawWindow(owner.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(WndShadowTestAccess::RedrawPending(shadow));
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(WindowRectOf(owner.Get()), 8, 5, 5));
}

// Together with the minimised case, growing from 0 x 0 waits for the owner's paint, while
// shrinking from the maximised size redraws on the restore itself.
TEST_F(WndShadowTest, RestoringAfterMaximisingRedrawsAtOnce) {
    CWndShadow shadow;
    OwnerWindow owner(kOwnerRect, WS_VISIBLE, kRounded);
    shadow.AttachShadow(owner.Get());
    ShowWindow(owner.Get(), SW_MAXIMIZE);
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(shadow.Popup()));
    EXPECT_EQ(shadow.Status() & CWndShadow::kShadowVisible, 0);
    ASSERT_TRUE(shadow.SetShadowSize(8));

    ShowWindow(owner.Get(), SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(shadow.Popup()));
    EXPECT_FALSE(WndShadowTestAccess::RedrawPending(shadow));  // not larger than when maximised
    ExpectRect(WindowRectOf(shadow.Popup()), ExpectedPopupRect(WindowRectOf(owner.Get()), 8, 5, 5));
}

// The two shadows take neighbouring entries in the owner list in attach order. Removing the first
// must shift the second down by one and still map its owner to the same object.
TEST_F(WndShadowTest, DestroyingTheOwnerDestroysThePopupAndClosesTheGapInTheList) {
    CWndShadow first, second;
    OwnerWindow firstOwner(kOwnerRect, WS_VISIBLE, kRounded);
    OwnerWindow secondOwner(RECT{400, 300, 500, 380}, WS_VISIBLE, kRounded);
    first.AttachShadow(firstOwner.Get());
    second.AttachShadow(secondOwner.Get());
    const int firstIndex = WndShadowTestAccess::LookupShadowIndex(firstOwner.Get());
    ASSERT_GE(firstIndex, 0);
    ASSERT_EQ(WndShadowTestAccess::LookupShadowIndex(secondOwner.Get()), firstIndex + 1);

    const HWND firstWindow = firstOwner.Get();
    // The handle is kept beforehand so the list can still be asked about it once the window is
    // gone.
    firstOwner.Destroy();
    EXPECT_FALSE(IsWindow(first.Popup()));
    EXPECT_EQ(WndShadowTestAccess::LookupShadowIndex(firstWindow), -1);
    EXPECT_EQ(WndShadowTestAccess::LookupShadowIndex(secondOwner.Get()), firstIndex);
    EXPECT_EQ(WndShadowTestAccess::LookupShadow(secondOwner.Get()), &second);
    EXPECT_TRUE(IsWindow(second.Popup()));
}

}  // namespace
