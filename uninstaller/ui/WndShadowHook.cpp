// The owner hook, the popup's procedure and the process-wide list that ties owners to shadows.
#include "WndShadow.h"

namespace {

// Room reserved for the owners of a typical run, so attaching seldom allocates.
constexpr size_t kReservedOwners = 10;

// WM_SIZE's lParam carries the width in the low word and the height in the high word.
uint16_t LowWord(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
uint16_t HighWord(uint32_t value) { return static_cast<uint16_t>(value >> 16); }

}  // namespace

std::vector<CWndShadow::ShadowOwnerPair> CWndShadow::MakeOwnerList() {
    std::vector<ShadowOwnerPair> list;
    list.reserve(kReservedOwners);
    return list;
}

std::vector<CWndShadow::ShadowOwnerPair> CWndShadow::ShadowOwnerList = CWndShadow::MakeOwnerList();

// Linear search; the first pair with this owner wins, and -1 means none.
int CWndShadow::LookupShadowIndex(HWND owner) {
    for (size_t i = 0; i < ShadowOwnerList.size(); ++i) {
        if (ShadowOwnerList[i].owner == owner) return static_cast<int>(i);
    }
    return -1;
}

CWndShadow* CWndShadow::LookupShadow(HWND owner) {
    const int index = LookupShadowIndex(owner);
    return index < 0 ? nullptr : ShadowOwnerList[static_cast<size_t>(index)].shadow;
}

LRESULT CALLBACK CWndShadow::ShadowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A click that reaches the popup never activates it, so the owner keeps focus.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK CWndShadow::OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWndShadow* shadow = LookupShadow(window);
    if (shadow == nullptr) return DefWindowProcW(window, message, wParam, lParam);  // never for a hooked owner
    // Kept before acting: WM_NCDESTROY removes the pair that leads to it.
    const WNDPROC previous = shadow->previousOwnerProc_;
    shadow->OnOwnerMessage(window, message, wParam, lParam);
    // The owner's own procedure always gets the unchanged message after the shadow's handling, and
    // its result is returned.
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

void CWndShadow::ShowPopup(bool show) {
    ShowWindow(popup_, show ? SW_SHOWNA : SW_HIDE);
    if (show) {
        status_ |= kShadowVisible;
    } else {
        status_ &= static_cast<uint8_t>(~kShadowVisible);
    }
}

void CWndShadow::OnOwnerMessage(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE:
        // Moves the popup only; size and picture stay, so moving never redraws.
        if ((status_ & kShadowVisible) != 0) {
            RECT ownerRect{};
            GetWindowRect(owner, &ownerRect);
            const POINT position = PopupPosition(ownerRect);
            SetWindowPos(popup_, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case WM_SIZE:
        if ((status_ & kShadowEnabled) == 0) break;
        // kOwnerVisible stays set, so a restoring WM_SIZE shows the shadow again.
        if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
            ShowPopup(false);
        } else if ((status_ & kOwnerVisible) != 0) {
            // A larger owner is painted anew anyway: draw the shadow with that paint, once the
            // new size has settled.
            const uint32_t newSize = static_cast<uint32_t>(lParam);
            // E.g. 400 x 300 growing to 420 x 300 waits for the next WM_PAINT; shrinking to 380 x
            // 300 redraws now.
            if (LowWord(newSize) > LowWord(lastOwnerSize_) || HighWord(newSize) > HighWord(lastOwnerSize_)) {
                redrawPending_ = true;
            } else {
                RedrawShadow(owner);
            }
            if ((status_ & kShadowVisible) == 0) ShowPopup(true);
        }
        lastOwnerSize_ = static_cast<uint32_t>(lParam);
        break;
    case WM_SHOWWINDOW:
        if ((status_ & kShadowEnabled) == 0) break;
        // wParam 0 means the owner is being hidden; a repeated show while kOwnerVisible is set
        // does nothing.
        if (wParam == 0) {
            ShowPopup(false);
            status_ &= static_cast<uint8_t>(~kOwnerVisible);
        } else if ((status_ & kOwnerVisible) == 0) {
            // The picture itself comes with the owner's next WM_PAINT.
            redrawPending_ = true;
            ShowPopup(true);
            status_ |= kOwnerVisible;
        }
        break;
    case WM_ACTIVATE:
    case WM_EXITSIZEMOVE:
        // Redrawn only while shown, on activation changes and at the end of a move or size drag.
        if ((status_ & kShadowVisible) != 0) RedrawShadow(owner);
        break;
    case WM_PAINT:
        if (redrawPending_) {
            RedrawShadow(owner);
            redrawPending_ = false;
        }
        break;
    case WM_DESTROY:
        // The popup goes with the owner; the pair stays until WM_NCDESTROY, so messages in between
        // still reach this shadow.
        DestroyWindow(popup_);
        break;
    case WM_NCDESTROY: {
        const int index = LookupShadowIndex(owner);
        // Removes only the first pair for this owner; after this LookupShadow gives null, while
        // OwnerWindowProc already holds the previous procedure to finish the message.
        if (index >= 0) ShadowOwnerList.erase(ShadowOwnerList.begin() + index);
        break;
    }
    default:
        break;
    }
}
