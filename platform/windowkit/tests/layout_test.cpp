/*
 * Builds the nested test skin from a UTF-16 buffer into a paint manager with no window, attaches
 * it with AttachDialog, and checks the rectangle layout gives each control, both at first and
 * after UpdateLayout once a hidden control is shown. Other cases check that FindControl(POINT)
 * descends only into the selected tab page, and that SelectItem accepts only existing indices and
 * notifies with the new and old index. The last case checks that a progress value is clamped into
 * its range. Each test makes its own manager and tree, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "windowkit/WindowKit.h"

namespace {

using namespace DuiLib;

// Prepends the byte order mark U+FEFF so the builder reads the buffer as UTF-16; the length passed
// is in bytes, two per character, and includes the mark.
std::unique_ptr<CControlUI> Build(const std::wstring& xml, CPaintManagerUI& manager) {
    const std::wstring text = L"\xFEFF" + xml;
    CDialogBuilder builder;
    return builder.CreateFromBuffer(text.data(), text.size() * sizeof(wchar_t), nullptr, &manager);
}

// Nested layouts with insets, child padding, paddings, fixed and flexible sizes, and a hidden
// child that takes no room. Without a window the tree is laid out over the skin's size.
const wchar_t kNestedSkin[] = LR"(<Window size="300,200">
  <VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
    <HorizontalLayout name="top" height="40" childpadding="4">
      <Control name="a" width="50"/>
      <Control name="b"/>
      <Control name="c" width="30" padding="2,3,4,5"/>
    </HorizontalLayout>
    <HorizontalLayout name="three" height="10">
      <Control name="x"/><Control name="y"/><Control name="z"/>
    </HorizontalLayout>
    <Control name="mid"/>
    <Control name="fixed" height="20" width="100" padding="6,0,0,0"/>
    <Control name="hidden" height="50" visible="false"/>
    <TabLayout name="tabs" height="0" inset="1,1,1,1">
      <Control name="tab0"/><Control name="tab1" padding="2,2,2,2"/>
    </TabLayout>
  </VerticalLayout>
</Window>)";

// A control name and the rectangle layout must give it, as left, top, right, bottom in the root's
// coordinates.
struct PlaceCase {
    const wchar_t* name;
    RECT expected;
};

// Rows come out as top 10..50, three 55..65, mid 70..115, fixed 120..140 and tabs 145..190, so
// each flexible row gets 45. In top, b gets 280 - 50 - 30 - 8 of gaps - 6 of c's side padding =
// 186. The three equal cells of 280 get 93, 93 and 94, the remainder going to the last.
TEST(LayoutTest, NestedLayoutsPlaceEveryControl) {
    CPaintManagerUI manager;
    auto root = Build(kNestedSkin, manager);
    ASSERT_NE(root, nullptr);
    manager.AttachDialog(std::move(root));
    // Root inner 280 x 180; fixed rows 40 + 10 + 20, four gaps of 5: two flexible rows share 90.
    const PlaceCase cases[] = {
        {L"root", {0, 0, 300, 200}},      {L"top", {10, 10, 290, 50}},     {L"a", {10, 10, 60, 50}},
        {L"b", {64, 10, 250, 50}},        {L"c", {256, 13, 286, 45}},      {L"three", {10, 55, 290, 65}},
        {L"x", {10, 55, 103, 65}},        {L"y", {103, 55, 196, 65}},      {L"z", {196, 55, 290, 65}},
        {L"mid", {10, 70, 290, 115}},     {L"fixed", {16, 120, 116, 140}}, {L"hidden", {0, 0, 0, 0}},
        {L"tabs", {10, 145, 290, 190}},   {L"tab0", {11, 146, 289, 189}},  {L"tab1", {13, 148, 287, 187}},
    };
    for (const PlaceCase& c : cases) {
        const CControlUI* control = manager.FindControl(c.name);
        ASSERT_NE(control, nullptr);
        const RECT& pos = control->GetPos();
        EXPECT_EQ(std::vector<LONG>({pos.left, pos.top, pos.right, pos.bottom}),
                  std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << std::string(c.name, c.name + wcslen(c.name));
    }
}

// With six visible rows, 35 is split as 17 for mid and 18 for tabs, the last row taking the odd
// pixel. So fixed starts at 70 + 17 + 5 = 92 and hidden at 92 + 20 + 5 = 117.
TEST(LayoutTest, ShowingAControlGivesItRoomAtTheNextLayout) {
    CPaintManagerUI manager;
    auto root = Build(kNestedSkin, manager);
    ASSERT_NE(root, nullptr);
    manager.AttachDialog(std::move(root));
    manager.FindControl(L"hidden")->SetVisible(true);
    // Runs the layout again over the skin's size, so the newly shown control is placed before any
    // position is read.
    manager.UpdateLayout();
    // 50 more fixed and one more gap: the flexible rows share 35.
    EXPECT_EQ(manager.FindControl(L"mid")->GetPos().bottom - manager.FindControl(L"mid")->GetPos().top, 17);
    EXPECT_EQ(manager.FindControl(L"fixed")->GetPos().top, 92);
    EXPECT_EQ(manager.FindControl(L"hidden")->GetPos().top, 117);
    EXPECT_EQ(manager.FindControl(L"tabs")->GetPos().bottom - manager.FindControl(L"tabs")->GetPos().top, 18);
}

// (150, 167) lies inside the tab layout (145..190) and inside both pages (tab0 from 146, tab1 from
// 148 to 187), so the result names whichever page is selected. (150, 5) is in the root's top inset
// above every child, and (400, 5) is beyond the 300-wide root.
TEST(LayoutTest, MouseSearchSeesOnlyTheCurrentTabPage) {
    CPaintManagerUI manager;
    auto root = Build(kNestedSkin, manager);
    ASSERT_NE(root, nullptr);
    manager.AttachDialog(std::move(root));
    auto* tabs = static_cast<CTabLayoutUI*>(manager.FindControl(L"tabs"));
    EXPECT_EQ(manager.FindControl(POINT{150, 167}), manager.FindControl(L"tab0"));
    tabs->SelectItem(1);
    EXPECT_EQ(manager.FindControl(POINT{150, 167}), manager.FindControl(L"tab1"));
    // The tab's own inset edge lies outside both pages.
    EXPECT_EQ(manager.FindControl(POINT{10, 145}), tabs);
    EXPECT_EQ(manager.FindControl(POINT{150, 5}), manager.GetRoot());
    EXPECT_EQ(manager.FindControl(POINT{400, 5}), nullptr);
}

// Records each tab-select notification as (wParam, lParam) with its sender; the test reads the
// pair as (new index, old index).
class TabRecorder : public INotifyUI {
public:
    void OnNotification(TNotifyUI& msg) override {
        if (msg.sType == kNotifyTabSelect) {
            selections.emplace_back(static_cast<int>(msg.wParam), static_cast<int>(msg.lParam));
            senders.push_back(msg.pSender);
        }
    }
    std::vector<std::pair<int, int>> selections;
    std::vector<CControlUI*> senders;
};

struct SelectCase {
    int index;
    bool accepted;
    int current;
    bool notifies;  // with (index, previous current)
};

// Starting from selectedid 1 over three pages, 2 and then 0 switch and notify. Reselecting the
// current 0 is accepted without a notification. 3 and -1 lie outside 0..2, are refused and leave 0
// current. 1 switches back and notifies (1, 0).
TEST(LayoutTest, TabSelectRaisesNewAndOldIndex) {
    CPaintManagerUI manager;
    auto root = Build(LR"(<Window size="100,100"><TabLayout name="tabs" selectedid="1">
        <Control/><Control/><Control/></TabLayout></Window>)", manager);
    ASSERT_NE(root, nullptr);
    manager.AttachDialog(std::move(root));
    TabRecorder recorder;
    manager.AddNotifier(&recorder);
    auto* tabs = static_cast<CTabLayoutUI*>(manager.FindControl(L"tabs"));
    EXPECT_EQ(tabs->GetCurSel(), 1);
    const SelectCase cases[] = {
        {2, true, 2, true}, {0, true, 0, true}, {0, true, 0, false}, {3, false, 0, false}, {-1, false, 0, false},
        {1, true, 1, true},
    };
    for (const SelectCase& c : cases) {
        const int before = tabs->GetCurSel();
        // Cleared for each case so an earlier notification cannot stand in for a missing one;
        // senders is never cleared, so only its last entry is checked.
        recorder.selections.clear();
        EXPECT_EQ(tabs->SelectItem(c.index), c.accepted) << c.index;
        EXPECT_EQ(tabs->GetCurSel(), c.current) << c.index;
        if (c.notifies) {
            ASSERT_EQ(recorder.selections.size(), 1u) << c.index;
            EXPECT_EQ(recorder.selections[0], std::make_pair(c.index, before));
            EXPECT_EQ(recorder.senders.back(), tabs);
        } else {
            EXPECT_TRUE(recorder.selections.empty()) << c.index;
        }
    }
}

struct ProgressCase {
    int min, max, value, expected;
};

// A value below min reads back as min and one above max as max, e.g. 25 in 10..20 gives 20. A
// fresh CProgressUI is made for each case so no earlier range carries over.
TEST(LayoutTest, ProgressKeepsItsValueInRange) {
    const ProgressCase cases[] = {
        {0, 100, 0, 0}, {0, 100, 99, 99}, {0, 100, 100, 100}, {0, 100, 150, 100}, {0, 100, -20, 0},
        {10, 20, 5, 10}, {10, 20, 25, 20}, {10, 20, 15, 15},
    };
    for (const ProgressCase& c : cases) {
        CProgressUI progress;
        progress.SetMinValue(c.min);
        progress.SetMaxValue(c.max);
        progress.SetValue(c.value);
        EXPECT_EQ(progress.GetValue(), c.expected) << c.min << ".." << c.max << " <- " << c.value;
    }
    // Here the value is set before the range shrinks: the 80 already held is clamped again when
    // the max drops to 50.
    CProgressUI progress;
    progress.SetValue(80);
    progress.SetMaxValue(50);  // a smaller range pulls the value in
    EXPECT_EQ(progress.GetValue(), 50);
}

}  // namespace
