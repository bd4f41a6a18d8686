#pragma once
// A window object over one Win32 window: class registration, creation, showing, centring, the
// modal loop and close with a result. The object must outlive its window.
#include <windows.h>

namespace DuiLib {

class CWindowWnd {
public:
    CWindowWnd() = default;
    // A window still alive is detached from the object and destroyed.
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    // Null once the window is gone.
    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Registers the window class (an existing class of that name is accepted) and creates the
    // window with this object attached; `hwndParent` becomes the owner of a top-level window.
    HWND Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
    void ShowWindow(bool show = true, bool takeFocus = true);
    // Shows the window, disables its owner and dispatches every message of the thread until the
    // window is gone; then re-enables and focuses the owner. Gives the close result.
    UINT ShowModal();
    // Posts the close request with `result` (the modal loop's answer) while the window exists.
    void Close(UINT result = IDOK);
    // Centres over the owner, or over the work area when there is no owner or it is minimised,
    // keeping the window inside that work area.
    void CenterWindow();
    // The window icon from an icon resource of the kit's module, at both system sizes.
    void SetIcon(UINT resourceId);

protected:
    // Slot order of the window base: class name, super class, class style, window procedure,
    // final message.
    virtual LPCWSTR QueryWindowClass() const = 0;
    virtual LPCWSTR QuerySuperClass() const { return nullptr; }
    virtual UINT QueryClassStyle() const { return CS_DBLCLKS; }
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Called after the window's last message.
    virtual void OnFinalMessage(HWND hWnd);

    HWND m_hWnd = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass();

    WNDPROC superProc_ = ::DefWindowProcW;
    bool modal_ = false;
    UINT closeResult_ = 0;
};

}  // namespace DuiLib
