#pragma once
// The drop shadow of one top-level window: a click-through layered popup of the class
// "DuiShadowWnd", owned by the window it shadows, that follows its owner by taking the owner's
// window procedure. Its picture is computed from the owner's window region, or drawn from a
// skin image with nine-grid scaling.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DuiLib {
struct TImageInfo;
}

class CWndShadow {
public:
    // Status bits.
    static constexpr uint8_t kShadowEnabled = 1;  // attached
    static constexpr uint8_t kShadowVisible = 2;  // popup shown
    static constexpr uint8_t kOwnerVisible = 4;   // owner shown

    CWndShadow();
    virtual ~CWndShadow();
    CWndShadow(const CWndShadow&) = delete;
    CWndShadow& operator=(const CWndShadow&) = delete;

    // Looks up UpdateLayeredWindow and registers the popup class; true only for the call that
    // did it. Without UpdateLayeredWindow no shadow is ever shown in the process.
    static bool RegisterShadowClass(HINSTANCE instance);

    // Creates the popup for `owner` and hooks the owner's window procedure for the rest of its
    // life. The shadow object must outlive the owner window.
    void AttachShadow(HWND owner);

    // Each returns false and changes nothing for a value out of range; otherwise it stores the
    // value and redraws at once while the popup is shown.
    bool SetShadowSize(int size);                      // -20 to 20
    bool SetShadowSharpness(unsigned int sharpness);   // 0 to 20
    bool SetShadowDarkness(unsigned int darkness);     // 0 to 255
    bool SetShadowPosition(int x, int y);              // both -20 to 20
    bool SetShadowColor(COLORREF color);               // any; the top byte is ignored
    // Image mode: the skin image `name`, reaching `outer` beyond the owner on each side, with
    // nine-grid corners of outer + inner. False when the image does not load or a value of
    // either rectangle is beyond -16384 to 16384.
    bool SetShadowImage(const std::wstring& name, RECT outer, RECT inner);

    // Renders the shadow for the owner's present window rectangle into the popup.
    void RedrawShadow(HWND owner);

    static LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ShadowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Popup() const { return popup_; }
    uint8_t Status() const { return status_; }
    int Size() const { return size_; }
    int Sharpness() const { return sharpness_; }
    int Darkness() const { return darkness_; }
    int XOffset() const { return xOffset_; }
    int YOffset() const { return yOffset_; }
    COLORREF Color() const { return color_; }
    bool HasImage() const { return image_ != nullptr; }

private:
    struct ShadowOwnerPair {
        HWND owner;
        CWndShadow* shadow;
    };
    using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                BLENDFUNCTION*, DWORD);

    static CWndShadow* LookupShadow(HWND owner);
    static int LookupShadowIndex(HWND owner);
    static std::vector<ShadowOwnerPair> MakeOwnerList();

    // What the owner hook does before the owner's own procedure sees the message.
    void OnOwnerMessage(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowPopup(bool show);
    // Top-left corner of the popup for an owner window rectangle.
    POINT PopupPosition(const RECT& ownerRect) const;
    // Size of the popup for an owner window rectangle; 0 x 0 when there is nothing to draw (a
    // negative size or outer rectangle can leave nothing of a small owner's shadow) or the
    // bitmap would be beyond the largest one made.
    SIZE PopupSize(const RECT& ownerRect) const;
    // Leaves the popup with no area at its place for the owner, so no earlier picture stays.
    void ClearPopup(const RECT& ownerRect);
    // Fills the zeroed bottom-up pixels of a (W + 2 size) x (H + 2 size) bitmap.
    void ComputeSoftShadow(uint32_t* pixels, HWND owner, const RECT& ownerRect) const;
    void DrawShadowImage(HDC dc, SIZE size) const;
    // Stores through `store` when the shadow accepts it, then redraws a shown popup.
    template <typename Store>
    bool Accept(bool inRange, Store store);

    static UpdateLayeredWindowFn s_updateLayeredWindow;
    static HINSTANCE s_instance;
    static std::vector<ShadowOwnerPair> ShadowOwnerList;

    HWND popup_ = static_cast<HWND>(INVALID_HANDLE_VALUE);  // until attached
    WNDPROC previousOwnerProc_ = nullptr;
    uint8_t status_ = 0;
    uint8_t darkness_ = 150;
    uint8_t sharpness_ = 5;
    int8_t size_ = 0;
    int8_t xOffset_ = 5;
    int8_t yOffset_ = 5;
    uint32_t lastOwnerSize_ = 0;  // as WM_SIZE carries it: width low, height high
    bool redrawPending_ = false;
    COLORREF color_ = 0;
    std::unique_ptr<DuiLib::TImageInfo> image_;
    RECT outer_{};  // image mode: reach beyond the owner on each side
    RECT inner_{};  // image mode: added to outer_ for the nine-grid corners

    friend struct WndShadowTestAccess;
};
