#pragma once
#include "windowkit/ControlUI.h"

namespace DuiLib {

// Text in one of the skin's fonts, with colour, alignment and optional line breaking.
class CLabelUI : public CControlUI {
public:
    LPCWSTR GetClass() const override { return L"Label"; }

    int GetFont() const { return font_; }
    void SetFont(int font);
    // DrawText flags: alignment, single or multiple lines, end ellipsis.
    UINT GetTextStyle() const { return textStyle_; }
    void SetTextStyle(UINT style);
    DWORD GetTextColor() const { return textColor_; }
    void SetTextColor(DWORD color);
    void SetDisabledTextColor(DWORD color);
    const RECT& GetTextPadding() const { return textPadding_; }
    void SetTextPadding(const RECT& padding);

    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

protected:
    void PaintText(HDC hDC) override;
    // The colour that the text is drawn in for the control's present state.
    virtual DWORD CurrentTextColor() const;

private:
    int font_ = -1;
    UINT textStyle_ = DT_VCENTER | DT_SINGLELINE;
    DWORD textColor_ = 0xFF000000;
    DWORD disabledTextColor_ = 0;
    RECT textPadding_{};
};

}  // namespace DuiLib
