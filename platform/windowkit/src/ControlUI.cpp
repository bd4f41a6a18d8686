/*
 * The base control holds text, geometry, fixed size, padding, visibility, colours and images.
 * Changes to appearance ask the paint manager to repaint this control's rectangle. Changes that
 * affect size or visibility ask for a relayout. Without a manager both requests are dropped.
 * Painting runs in a fixed order: background colour, background image, status image, text, border.
 * The status and text steps are empty hooks for subclasses.
 */
#include "windowkit/ControlUI.h"

#include "AttributeText.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/RenderEngine.h"

namespace DuiLib {

void CControlUI::SetText(const std::wstring& text) {
    // Setting the same text again causes no repaint.
    if (text_ != text) {
        text_ = text;
        Invalidate();
    }
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    manager_ = manager;
    parent_ = parent;
}

void CControlUI::SetPos(const RECT& rc) {
    pos_ = rc;
}

SIZE CControlUI::EstimateSize(SIZE /*available*/) const {
    return SIZE{fixedWidth_, fixedHeight_};
}

void CControlUI::SetFixedWidth(int width) {
    // Negative widths are ignored and the old value stays, so a width attribute of "-1" changes
    // nothing.
    if (width >= 0 && width != fixedWidth_) {
        fixedWidth_ = width;
        NeedUpdate();
    }
}

void CControlUI::SetFixedHeight(int height) {
    if (height >= 0 && height != fixedHeight_) {
        fixedHeight_ = height;
        NeedUpdate();
    }
}

void CControlUI::SetPadding(const RECT& padding) {
    padding_ = padding;
    NeedUpdate();
}

void CControlUI::SetVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        // Visibility changes layout and hit testing, so this asks for an update rather than just a
        // repaint.
        NeedUpdate();
    }
}

void CControlUI::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        Invalidate();
    }
}

void CControlUI::SetBkColor(DWORD color) {
    bkColor_ = color;
    Invalidate();
}

void CControlUI::SetBkImage(const std::wstring& image) {
    if (bkImage_ != image) {
        bkImage_ = image;
        Invalidate();
    }
}

void CControlUI::SetBorderSize(int size) {
    borderSize_ = size;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD color) {
    borderColor_ = color;
    Invalidate();
}

// Names not listed are silently ignored here. Subclasses check their own names first and fall back
// to this method.
void CControlUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"name") {
        SetName(value);
    } else if (name == L"text") {
        SetText(value);
    } else if (name == L"width") {
        SetFixedWidth(ParseInt(value));
    } else if (name == L"height") {
        SetFixedHeight(ParseInt(value));
    } else if (name == L"padding") {
        SetPadding(ParseRect(value));
    } else if (name == L"visible") {
        SetVisible(ParseBool(value));
    } else if (name == L"enabled") {
        SetEnabled(ParseBool(value));
    } else if (name == L"bkcolor") {
        SetBkColor(ParseColor(value));
    } else if (name == L"bkimage") {
        SetBkImage(value);
    } else if (name == L"bordersize") {
        SetBorderSize(ParseInt(value));
    } else if (name == L"bordercolor") {
        SetBorderColor(ParseColor(value));
    }
}

CControlUI* CControlUI::FindControl(POINT pt) {
    // A hidden control is never hit.
    return visible_ && PtInRect(&pos_, pt) ? this : nullptr;
}

CControlUI* CControlUI::FindControlByName(const std::wstring& name) {
    return name_ == name ? this : nullptr;
}

void CControlUI::DoEvent(TEventUI& /*event*/) {}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT visible{};
    // Nothing paints when the control lies outside the dirty area. The colour and border steps use
    // the whole of pos_, while the images get the clipped area.
    if (!IntersectRect(&visible, &rcPaint, &pos_)) {
        return;
    }
    PaintBkColor(hDC);
    PaintBkImage(hDC, visible);
    PaintStatusImage(hDC, visible);
    PaintText(hDC);
    PaintBorder(hDC);
}

void CControlUI::Invalidate() {
    if (manager_ != nullptr) {
        manager_->Invalidate(pos_);
    }
}

void CControlUI::NeedUpdate() {
    if (manager_ != nullptr) {
        manager_->NeedUpdate();
    }
}

void CControlUI::PaintBkColor(HDC hDC) {
    CRenderEngine::DrawColor(hDC, pos_, bkColor_);
}

void CControlUI::PaintBkImage(HDC hDC, const RECT& rcPaint) {
    DrawImage(hDC, rcPaint, bkImage_);
}

void CControlUI::PaintStatusImage(HDC /*hDC*/, const RECT& /*rcPaint*/) {}

void CControlUI::PaintText(HDC /*hDC*/) {}

void CControlUI::PaintBorder(HDC hDC) {
    CRenderEngine::DrawRect(hDC, pos_, borderSize_, borderColor_);
}

bool CControlUI::DrawImage(HDC hDC, const RECT& rcPaint, const std::wstring& image) {
    // An empty image string returns false without calling the render engine, which lets the button
    // fall through to its next state image.
    return !image.empty() && CRenderEngine::DrawImageString(hDC, manager_, pos_, rcPaint, image);
}

}  // namespace DuiLib
