/*
 * A progress bar on top of the label control. It keeps a value clamped between min and max and
 * draws the fore image over the done part of the bar. The setters store the new value and repaint,
 * and the attribute parser maps text attributes onto them, passing the others to CLabelUI.
 */
#include "windowkit/ProgressUI.h"

#include <algorithm>

#include "AttributeText.h"
#include "windowkit/RenderEngine.h"

namespace DuiLib {

void CProgressUI::SetMinValue(int value) {
    min_ = value;
    // The old value is clamped again under the new bound.
    SetValue(value_);
    Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
    max_ = value;
    SetValue(value_);
    Invalidate();
}

void CProgressUI::SetValue(int value) {
    // Min 0, max 100 and 150 give 100. When max is below min, the value is pinned to min.
    const int clamped = max_ >= min_ ? std::clamp(value, min_, max_) : min_;
    if (clamped != value_) {
        value_ = clamped;
        Invalidate();
    }
}

void CProgressUI::SetForeImage(const std::wstring& image) {
    foreImage_ = image;
    Invalidate();
}

void CProgressUI::SetStretchForeImage(bool stretch) {
    stretchFore_ = stretch;
    Invalidate();
}

// Attributes apply in the order given, so a value that comes before min or max is clamped by the
// bounds at that time.
void CProgressUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"min") {
        SetMinValue(ParseInt(value));
    } else if (name == L"max") {
        SetMaxValue(ParseInt(value));
    } else if (name == L"value") {
        SetValue(ParseInt(value));
    } else if (name == L"foreimage") {
        SetForeImage(value);
    } else if (name == L"isstretchfore") {
        SetStretchForeImage(ParseBool(value));
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CProgressUI::PaintStatusImage(HDC hDC, const RECT& rcPaint) {
    // An empty range also rules out the division below.
    if (max_ <= min_ || foreImage_.empty()) {
        return;
    }
    RECT done = pos_;
    // The product is taken in 64 bits. A bar 200 wide with min 0, max 50 and value 20 has a done
    // part 200*20/50 = 80 wide.
    done.right = pos_.left + static_cast<LONG>(static_cast<long long>(pos_.right - pos_.left) * (value_ - min_) /
                                               (max_ - min_));
    RECT visible{};
    if (!IntersectRect(&visible, &done, &rcPaint)) {
        return;
    }
    // Stretched: the image fills the done part. Otherwise it lies over the whole bar and only
    // the done part of it shows.
    CRenderEngine::DrawImageString(hDC, manager_, stretchFore_ ? done : pos_, visible, foreImage_);
}

}  // namespace DuiLib
