/*
 * A label that draws text with a font index, normal and disabled colours, padding and a DrawText
 * style. Attributes change the style one group of bits at a time. Painting resolves multi-language
 * text, places multi-line text vertically by itself, and then hands drawing to the render engine.
 */
#include "windowkit/LabelUI.h"

#include "AttributeText.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/RenderEngine.h"

namespace DuiLib {

void CLabelUI::SetFont(int font) {
    font_ = font;
    Invalidate();
}

void CLabelUI::SetTextStyle(UINT style) {
    textStyle_ = style;
    Invalidate();
}

void CLabelUI::SetTextColor(DWORD color) {
    textColor_ = color;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD color) {
    disabledTextColor_ = color;
    Invalidate();
}

void CLabelUI::SetTextPadding(const RECT& padding) {
    textPadding_ = padding;
    Invalidate();
}

void CLabelUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    // Each group is cleared before the new flag is set, so "align" replaces the old alignment
    // rather than adding to it.
    constexpr UINT kHorizontal = DT_LEFT | DT_CENTER | DT_RIGHT;
    constexpr UINT kVertical = DT_TOP | DT_VCENTER | DT_BOTTOM;
    if (name == L"font") {
        SetFont(ParseInt(value));
    } else if (name == L"textcolor") {
        SetTextColor(ParseColor(value));
    } else if (name == L"disabledtextcolor") {
        SetDisabledTextColor(ParseColor(value));
    } else if (name == L"textpadding") {
        SetTextPadding(ParseRect(value));
    } else if (name == L"align") {
        // An unknown value falls back to left alignment, and for valign to vertical centring.
        const UINT align = value == L"center" ? DT_CENTER : value == L"right" ? DT_RIGHT : DT_LEFT;
        SetTextStyle((textStyle_ & ~kHorizontal) | align);
    } else if (name == L"valign") {
        const UINT align = value == L"top" ? DT_TOP : value == L"bottom" ? DT_BOTTOM : DT_VCENTER;
        SetTextStyle((textStyle_ & ~kVertical) | align);
    } else if (name == L"multiline") {
        // Multiline swaps DT_SINGLELINE for DT_WORDBREAK, and turning it off swaps back.
        SetTextStyle(ParseBool(value) ? (textStyle_ & ~static_cast<UINT>(DT_SINGLELINE)) | DT_WORDBREAK
                                      : (textStyle_ & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE);
    } else if (name == L"endellipsis") {
        SetTextStyle(ParseBool(value) ? textStyle_ | DT_END_ELLIPSIS : textStyle_ & ~static_cast<UINT>(DT_END_ELLIPSIS));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

DWORD CLabelUI::CurrentTextColor() const {
    // A disabled colour of 0 counts as unset and falls back to the normal colour.
    return !IsEnabled() && disabledTextColor_ != 0 ? disabledTextColor_ : textColor_;
}

void CLabelUI::PaintText(HDC hDC) {
    const std::wstring text = CPaintManagerUI::ResolveMultiLanguage(GetText());
    if (text.empty()) {
        return;
    }
    RECT area{pos_.left + textPadding_.left, pos_.top + textPadding_.top, pos_.right - textPadding_.right,
              pos_.bottom - textPadding_.bottom};
    UINT style = textStyle_;
    // Only multi-line text that is centred or bottom-aligned takes this path.
    if ((style & DT_SINGLELINE) == 0 && (style & (DT_VCENTER | DT_BOTTOM)) != 0) {
        // DrawText places only single lines vertically; several lines are placed here.
        RECT measured = area;
        {
            // The manager's font is selected only while measuring, so the height matches the font
            // used to draw. DT_CALCRECT measures without drawing.
            ScopedSelect font(hDC, manager_->GetFont(font_));
            DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &measured,
                      (style & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT | DT_NOPREFIX);
        }
        // Example: area height 100 and text height 40 leave 60 spare, so the top moves down 30
        // when centred or 60 when bottom-aligned. Taller text stays at the top.
        const LONG free = (area.bottom - area.top) - (measured.bottom - measured.top);
        if (free > 0) {
            area.top += (style & DT_BOTTOM) != 0 ? free : free / 2;
        }
        // The offset is already applied, so the vertical flags are dropped before drawing.
        style &= ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM);
    }
    CRenderEngine::DrawSkinText(hDC, manager_, area, text, CurrentTextColor(), font_, style);
}

}  // namespace DuiLib
