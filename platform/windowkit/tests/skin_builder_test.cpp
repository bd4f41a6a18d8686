/*
 * Checks how CDialogBuilder turns skin XML into a control tree and settings on a CPaintManagerUI.
 * Its input is either the test skin file or inline skins given as UTF-16 buffers. Cases cover the
 * Window element's size, caption, round corners and custom attributes, fonts by id, and elements
 * the kit does not know being routed to a callback. They also cover skins that fail to build and
 * the resolution of multi-language tokens. SetUp points the resource path at the test data before
 * each test, so builder.Create finds files by bare name. Trees are attached with AttachDialog
 * before FindControl is used on names inside them.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "windowkit/WindowKit.h"

namespace {

using namespace DuiLib;

// callback may be null; otherwise the builder asks it for elements it has no control class for, as
// RecordingCallback shows.
std::unique_ptr<CControlUI> Build(const std::wstring& xml, CPaintManagerUI& manager,
                                  IDialogBuilderCallback* callback = nullptr) {
    // Skins are read from UTF-16 here: the builder takes what the byte order mark says.
    const std::wstring text = L"\xFEFF" + xml;
    CDialogBuilder builder;
    return builder.CreateFromBuffer(text.data(), text.size() * sizeof(wchar_t), callback, &manager);
}

class SkinBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { CPaintManagerUI::SetResourcePath(kit_test::DataFolder()); }
};

// Each named control of the test skin with its kind and parent.
struct TreeCase {
    const wchar_t* name;
    const wchar_t* kind;
    const wchar_t* parent;
};

// Beyond the table, pages must hold three children, the third being page2, the parent of
// hiddenBtn. The skin's attributes are read back too: text with its CR LF, colour, style bits,
// fixed sizes, font, progress range and visibility.
TEST_F(SkinBuilderTest, TestSkinBuildsTheExpectedControlTree) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root = builder.Create(L"kitWnd.xml", kResourceFile, nullptr, &manager);
    ASSERT_NE(root, nullptr);
    manager.AttachDialog(std::move(root));
    const TreeCase cases[] = {
        {L"root", L"VerticalLayout", nullptr},        {L"titleBar", L"HorizontalLayout", L"root"},
        {L"titleLbl", L"Label", L"titleBar"},         {L"minbtn", L"Button", L"titleBar"},
        {L"closebtn", L"Button", L"titleBar"},        {L"pages", L"TabLayout", L"root"},
        {L"page0", L"VerticalLayout", L"pages"},      {L"textLbl", L"Label", L"page0"},
        {L"logo", L"Control", L"page0"},              {L"page1", L"VerticalLayout", L"pages"},
        {L"prg", L"Progress", L"page1"},              {L"hiddenBtn", L"Button", L"page2"},
    };
    for (const TreeCase& c : cases) {
        // Labels every failure in this iteration with the control's name, narrowed to char for the
        // message.
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        CControlUI* control = manager.FindControl(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->GetClass(), c.kind);
        if (c.parent == nullptr) {
            EXPECT_EQ(control, manager.GetRoot());
            EXPECT_EQ(control->GetParent(), nullptr);
        } else {
            ASSERT_NE(control->GetParent(), nullptr);
            EXPECT_EQ(control->GetParent()->GetName(), c.parent);
        }
        EXPECT_EQ(control->GetManager(), &manager);
    }
    EXPECT_EQ(manager.FindControl(L"nothere"), nullptr);
    EXPECT_EQ(static_cast<CContainerUI*>(manager.FindControl(L"pages"))->GetCount(), 3);

    auto* text = static_cast<CLabelUI*>(manager.FindControl(L"textLbl"));
    EXPECT_EQ(text->GetText(), L"First line\r\nsecond line");
    EXPECT_EQ(text->GetTextColor(), 0xFF303F56u);
    // Only these three style bits are compared, so any other bits the skin or the defaults set do
    // not matter: word break and centre must be on, single line off.
    EXPECT_EQ(text->GetTextStyle() & (DT_SINGLELINE | DT_WORDBREAK | DT_CENTER),
              static_cast<UINT>(DT_WORDBREAK | DT_CENTER));
    EXPECT_EQ(text->GetFixedHeight(), 60);
    auto* ok = static_cast<CButtonUI*>(manager.FindControl(L"okBtn"));
    EXPECT_EQ(ok->GetFont(), 2);
    EXPECT_EQ(ok->GetFixedWidth(), 120);
    auto* progress = static_cast<CProgressUI*>(manager.FindControl(L"prg"));
    EXPECT_EQ(progress->GetValue(), 40);
    EXPECT_EQ(progress->GetMinValue(), 0);
    EXPECT_EQ(progress->GetMaxValue(), 100);
    EXPECT_FALSE(progress->IsStretchForeImage());
    EXPECT_FALSE(manager.FindControl(L"hiddenBtn")->IsVisible());
    EXPECT_EQ(manager.FindControl(L"logo")->GetBkColor(), 0xFF2B5797u);
}

TEST_F(SkinBuilderTest, WindowElementKeepsUnknownAttributesByName) {
    CPaintManagerUI manager;
    auto root = Build(LR"(<Window size="320,240" caption="0,0,0,35" roundcorner="3,5" showshadow="true"
        shadowcolor="#26003B76" shadowposition="1,1"><Control/></Window>)", manager);
    ASSERT_NE(root, nullptr);
    // size, caption and roundcorner are read into the manager itself; the other attributes are
    // kept as strings under their own names.
    EXPECT_EQ(manager.GetInitSize().cx, 320);
    EXPECT_EQ(manager.GetInitSize().cy, 240);
    EXPECT_EQ(manager.GetCaptionRect().bottom, 35);
    EXPECT_EQ(manager.GetRoundCorner().cx, 3);
    EXPECT_EQ(manager.GetRoundCorner().cy, 5);
    EXPECT_STREQ(manager.GetWindowCustomAttribute(L"showshadow"), L"true");
    EXPECT_STREQ(manager.GetWindowCustomAttribute(L"shadowcolor"), L"#26003B76");
    EXPECT_STREQ(manager.GetWindowCustomAttribute(L"shadowposition"), L"1,1");
    // What the kit reads itself is no custom attribute; absent ones give none.
    EXPECT_EQ(manager.GetWindowCustomAttribute(L"size"), nullptr);
    EXPECT_EQ(manager.GetWindowCustomAttribute(L"shadowimage"), nullptr);
}

// GetFont for an id with no Font element, such as -1 or 7, returns the default font (id 0 here),
// while id 3 has its own.
TEST_F(SkinBuilderTest, FontsByIdWithTheDefaultForUnknownIds) {
    CPaintManagerUI manager;
    auto root = Build(LR"(<Window><Font id="0" name="Tahoma" size="14" default="true"/>
        <Font id="3" name="Tahoma" size="30" bold="true" underline="true"/><Control/></Window>)", manager);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager.GetFontInfo(3)->size, 30);
    EXPECT_TRUE(manager.GetFontInfo(3)->bold);
    EXPECT_TRUE(manager.GetFontInfo(3)->underline);
    EXPECT_EQ(manager.GetFont(-1), manager.GetFont(0));
    EXPECT_EQ(manager.GetFont(7), manager.GetFont(0));
    EXPECT_NE(manager.GetFont(3), manager.GetFont(0));
}

// A face name has room for 31 characters; a longer one is never cut to them, since the cut
// could name another font: the font is left out and its id falls back to the default.
TEST_F(SkinBuilderTest, AFaceNameTooLongForAFontIsNotCut) {
    // LF_FACESIZE is 32 including the terminator, so fits has 31 characters and tooLong 32.
    const std::wstring fits(LF_FACESIZE - 1, L'f');
    const std::wstring tooLong = fits + L"g";
    CPaintManagerUI manager;
    auto root = Build(L"<Window><Font id=\"0\" name=\"Tahoma\" size=\"14\" default=\"true\"/><Font id=\"1\" name=\"" +
                          fits + L"\" size=\"30\"/><Font id=\"2\" name=\"" + tooLong +
                          L"\" size=\"30\"/><Control/></Window>",
                      manager);
    ASSERT_NE(root, nullptr);
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(manager.GetFont(1), sizeof(font), &font), 0);
    EXPECT_EQ(std::wstring(font.lfFaceName), fits);
    EXPECT_EQ(manager.GetFont(2), manager.GetFont(0));
    // GetFontInfo for the dropped id also reports the default font's face.
    EXPECT_EQ(manager.GetFontInfo(2)->name, L"Tahoma");
}

// Returns a new CLabelUI only for Custom and nullptr for anything else, recording every class name
// it is asked about, in order.
class RecordingCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCWSTR className) override {
        asked.push_back(className);
        return std::wstring(className) == L"Custom" ? new CLabelUI() : nullptr;
    }
    std::vector<std::wstring> asked;
};

TEST_F(SkinBuilderTest, UnknownElementsGoToTheCallbackAndAreSkippedWithoutAControl) {
    CPaintManagerUI manager;
    RecordingCallback callback;
    auto root = Build(LR"(<Window><HorizontalLayout><Custom name="made" text="x"/><Strange name="skipped"/>
        <Button name="after"/></HorizontalLayout></Window>)", manager, &callback);
    ASSERT_NE(root, nullptr);
    // Only Custom and Strange are asked for, since HorizontalLayout and Button are built by the
    // kit itself. Strange, for which no control is returned, leaves nothing behind, yet the Button
    // after it is still built.
    EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"Custom", L"Strange"}));
    manager.AttachDialog(std::move(root));
    ASSERT_NE(manager.FindControl(L"made"), nullptr);
    EXPECT_EQ(manager.FindControl(L"made")->GetText(), L"x");
    EXPECT_EQ(manager.FindControl(L"skipped"), nullptr);
    EXPECT_NE(manager.FindControl(L"after"), nullptr);
}

TEST_F(SkinBuilderTest, SkinsThatCannotBeBuiltGiveNoRoot) {
    // The empty skin still gets the byte order mark Build adds, so its buffer is one character;
    // the size streamed on failure tells the cases apart.
    const wchar_t* const skins[] = {
        L"<Window><VerticalLayout></Window>",  // not well-formed
        L"<Skin><Control/></Skin>",            // no Window element
        L"<Window><Font id=\"0\" name=\"Tahoma\" size=\"12\"/></Window>",  // no control
        L"",
    };
    for (const wchar_t* skin : skins) {
        CPaintManagerUI manager;
        EXPECT_EQ(Build(skin, manager), nullptr) << std::wstring(skin).size();
    }
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // A file that does not exist under the resource path gives nullptr as well.
    EXPECT_EQ(builder.Create(L"absent.xml", kResourceFile, nullptr, &manager), nullptr);
}

TEST_F(SkinBuilderTest, MultiLanguageTokensShowTheirStrings) {
    // The string table is static on CPaintManagerUI, so id 1 stays set for later tests in the
    // process. %[1] is replaced wherever it appears, twice in the second check.
    CPaintManagerUI::AddMultiLanguageString(1, L"Lumetra");
    EXPECT_EQ(CPaintManagerUI::ResolveMultiLanguage(L"卸载 %[1]"), L"卸载 Lumetra");
    EXPECT_EQ(CPaintManagerUI::ResolveMultiLanguage(L"%[1]%[1]"), L"LumetraLumetra");
    // Unknown or malformed tokens stay as written.
    EXPECT_EQ(CPaintManagerUI::ResolveMultiLanguage(L"%[2] %[x] %[1"), L"%[2] %[x] %[1");
    // GetMultiLanguageString gives nullptr for an id never added.
    ASSERT_NE(CPaintManagerUI::GetMultiLanguageString(1), nullptr);
    EXPECT_EQ(CPaintManagerUI::GetMultiLanguageString(9), nullptr);
}

}  // namespace
