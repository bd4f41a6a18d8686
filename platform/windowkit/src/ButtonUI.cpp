/*
 * A button that tracks hover and press from mouse events, repaints on each change, and sends a
 * click notice through the paint manager. The state picks the image in this order: disabled, then
 * pushed-and-hot, then hot. It falls back to the normal image whenever the chosen image is empty
 * or fails to draw. The text colour follows the same order and falls back to the label's colour
 * when the chosen one is 0.
 */
#include "windowkit/ButtonUI.h"

#include "AttributeText.h"
#include "windowkit/PaintManagerUI.h"

namespace DuiLib {

CButtonUI::CButtonUI() {
    SetTextStyle(DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CButtonUI::SetNormalImage(const std::wstring& image) {
    normalImage_ = image;
    Invalidate();
}

void CButtonUI::SetHotImage(const std::wstring& image) {
    hotImage_ = image;
    Invalidate();
}

void CButtonUI::SetPushedImage(const std::wstring& image) {
    pushedImage_ = image;
    Invalidate();
}

void CButtonUI::SetDisabledImage(const std::wstring& image) {
    disabledImage_ = image;
    Invalidate();
}

void CButtonUI::SetEnabled(bool enabled) {
    if (!enabled) {
        // Clearing both flags means a button that is enabled again starts in the normal state, not
        // with a stale hover or press.
        hot_ = pushed_ = false;
    }
    CLabelUI::SetEnabled(enabled);
}

void CButtonUI::DoEvent(TEventUI& event) {
    switch (event.type) {
    case UIEventType::kMouseEnter:
        hot_ = true;
        break;
    case UIEventType::kMouseLeave:
        hot_ = false;
        break;
    case UIEventType::kButtonDown:
        // A press on a disabled button is not recorded, so its release can never produce a click.
        pushed_ = IsEnabled();
        break;
    case UIEventType::kCaptureLost:
        pushed_ = false;
        break;
    case UIEventType::kButtonUp: {
        // A click is a release over the button that the press began on.
        const bool click = pushed_ && IsEnabled() && PtInRect(&pos_, event.ptMouse);
        pushed_ = false;
        Invalidate();
        if (click && manager_ != nullptr) {
            manager_->SendNotify(this, kNotifyClick, 0, 0);
        }
        // Returns here because Invalidate has already run for this case.
        return;
    }
    default:
        // Other events go to the label and skip the repaint below.
        CLabelUI::DoEvent(event);
        return;
    }
    Invalidate();
}

void CButtonUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"normalimage") {
        SetNormalImage(value);
    } else if (name == L"hotimage") {
        SetHotImage(value);
    } else if (name == L"pushedimage") {
        SetPushedImage(value);
    } else if (name == L"disabledimage") {
        SetDisabledImage(value);
    } else if (name == L"hottextcolor") {
        hotTextColor_ = ParseColor(value);
    } else if (name == L"pushedtextcolor") {
        pushedTextColor_ = ParseColor(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CButtonUI::PaintStatusImage(HDC hDC, const RECT& rcPaint) {
    if (!IsEnabled() && DrawImage(hDC, rcPaint, disabledImage_)) {
        return;
    }
    // The pushed image also needs hot_. A press dragged off the button shows the normal image and
    // shows pushed again on re-entry.
    if (IsEnabled() && pushed_ && hot_ && DrawImage(hDC, rcPaint, pushedImage_)) {
        return;
    }
    if (IsEnabled() && hot_ && DrawImage(hDC, rcPaint, hotImage_)) {
        return;
    }
    DrawImage(hDC, rcPaint, normalImage_);
}

DWORD CButtonUI::CurrentTextColor() const {
    // A colour of 0 counts as unset, so transparent black can never be chosen as a hot or pushed
    // colour.
    if (IsEnabled() && pushed_ && hot_ && pushedTextColor_ != 0) {
        return pushedTextColor_;
    }
    if (IsEnabled() && hot_ && hotTextColor_ != 0) {
        return hotTextColor_;
    }
    return CLabelUI::CurrentTextColor();
}

}  // namespace DuiLib
