/*
 * Wraps a Win32 window in an object, binding the two through GWLP_USERDATA from WM_NCCREATE to
 * WM_NCDESTROY. Create registers the class, using a superclass when one is named, and passes
 * `this` as the creation parameter, so WindowProc routes every message to the object's
 * HandleMessage. ShowModal runs its own message loop with the owner disabled until the window is
 * destroyed, and returns the wParam of the last WM_CLOSE, which Close posts. The object is unbound
 * at WM_NCDESTROY before OnFinalMessage runs.
 */
#include "windowkit/WindowWnd.h"

#include "windowkit/PaintManagerUI.h"

namespace DuiLib {

CWindowWnd::~CWindowWnd() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        // The object is unbound first so that messages sent during DestroyWindow reach
        // DefWindowProcW and not a half-destroyed object.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

bool CWindowWnd::RegisterWindowClass() {
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (LPCWSTR super = QuerySuperClass()) {
        // A superclass keeps the existing class's procedure for what this window leaves alone.
        if (!GetClassInfoExW(nullptr, super, &wc) && !GetClassInfoExW(instance, super, &wc)) {
            return false;
        }
        superProc_ = wc.lpfnWndProc;
    } else {
        wc.style = QueryClassStyle();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    }
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &CWindowWnd::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = QueryWindowClass();
    // A class that is already registered still counts as success, so each later window of the same
    // class can be created.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx,
                        int cy, HMENU hMenu) {
    // Each object holds at most one window at a time.
    if (m_hWnd != nullptr || !RegisterWindowClass()) {
        return nullptr;
    }
    CreateWindowExW(dwExStyle, QueryWindowClass(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                    CPaintManagerUI::GetInstance(), this);
    // WindowProc sets m_hWnd at WM_NCCREATE and clears it at WM_NCDESTROY, so this is null when
    // creation failed.
    return m_hWnd;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (IsWindow(m_hWnd)) {
        ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
    }
}

UINT CWindowWnd::ShowModal() {
    if (!IsWindow(m_hWnd)) {
        return 0;
    }
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    if (owner != nullptr) {
        EnableWindow(owner, FALSE);
    }
    modal_ = true;
    // The result starts at 0, so a window destroyed without a WM_CLOSE returns 0.
    closeResult_ = 0;
    HWND window = m_hWnd;
    MSG msg{};
    // The loop checks a saved copy of the handle because m_hWnd is cleared at WM_NCDESTROY.
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // A quit request belongs to the outer loop: hand it back.
            if (got == 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
            }
            break;
        }
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    modal_ = false;
    // The owner might have been destroyed while the dialog was up.
    if (owner != nullptr && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    return closeResult_;
}

void CWindowWnd::Close(UINT result) {
    if (IsWindow(m_hWnd)) {
        PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(result), 0);
    }
}

void CWindowWnd::CenterWindow() {
    if (!IsWindow(m_hWnd)) {
        return;
    }
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    const bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(overOwner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    RECT center = work;
    if (overOwner) {
        GetWindowRect(owner, &center);
    }
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    // For example, an 800x600 window with no visible owner on a work area of 0,0,1920,1040 gets
    // left = 960 - 400 = 560 and top = 520 - 300 = 220.
    LONG left = (center.left + center.right) / 2 - width / 2;
    LONG top = (center.top + center.bottom) / 2 - height / 2;
    // Inside the work area, the top-left corner first.
    if (left + width > work.right) {
        left = work.right - width;
    }
    if (top + height > work.bottom) {
        top = work.bottom - height;
    }
    // The left and top clamps come last, so a window larger than the work area keeps its top-left
    // corner visible.
    left = left < work.left ? work.left : left;
    top = top < work.top ? work.top : top;
    SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT resourceId) {
    if (!IsWindow(m_hWnd)) {
        return;
    }
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    // Shared icons belong to the system, which frees them with the module.
    HANDLE big = LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                            GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR | LR_SHARED);
    HANDLE small = LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                              GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED);
    if (big != nullptr) {
        SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (small != nullptr) {
        SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(superProc_, m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND /*hWnd*/) {}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        self = static_cast<CWindowWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    if (self == nullptr) {
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
    if (uMsg == WM_CLOSE) {
        // The close result is stored before any handler sees WM_CLOSE, so it is kept even when a
        // handler stops the close.
        self->closeResult_ = static_cast<UINT>(wParam);
    }
    if (uMsg != WM_NCDESTROY) {
        return self->HandleMessage(uMsg, wParam, lParam);
    }
    // The handler still sees a bound object during WM_NCDESTROY, and the binding is cleared
    // afterwards.
    const LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    self->m_hWnd = nullptr;
    if (self->modal_) {
        // Wakes the modal loop, which ends once it sees the window gone.
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    // The object is not touched after OnFinalMessage, and only the saved result is returned.
    self->OnFinalMessage(hWnd);
    return result;
}

}  // namespace DuiLib
