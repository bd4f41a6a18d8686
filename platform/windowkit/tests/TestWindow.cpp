/*
 * Helpers for driving kit windows in tests. PumpUntil runs the message loop until a condition
 * holds or time runs out, and TestWindow loads a chosen skin and records every click and
 * notification before passing it on to the base window.
 */
#include "TestWindow.h"

namespace kit_test {

DUI_BEGIN_NOTIFY_MAP(TestWindow, DuiLib::WindowImplBase)
DUI_NOTIFY(DuiLib::kNotifyClick, &TestWindow::OnControlClick)
DUI_END_NOTIFY_MAP(TestWindow, DuiLib::WindowImplBase)

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned subtraction still gives the elapsed time when GetTickCount wraps around.
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!DuiLib::CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        // Waits at most 10 ms for new input, so `done` is polled again even when no messages
        // arrive.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

TestWindow::TestWindow(std::wstring skinFile, int resourceKind, int resourceId)
    : skinFile_(std::move(skinFile)), resourceKind_(resourceKind), resourceId_(resourceId) {}

HWND TestWindow::CreateAt(int x, int y, HWND owner) {
    HWND window = Create(owner, L"Kit test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, x, y, CW_USEDEFAULT, CW_USEDEFAULT);
    if (window != nullptr) {
        // Moves the window again to x, y, raises it and brings it to the front so input aimed at
        // it lands on it.
        SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
        SetForegroundWindow(window);
        UpdateWindow(window);
    }
    return window;
}

POINT TestWindow::ScreenCentreOf(const DuiLib::CControlUI* control) const {
    const RECT& pos = control->GetPos();
    POINT pt{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
    // The control's position is in client coordinates, so it is turned into a screen point for
    // simulated input.
    ClientToScreen(m_hWnd, &pt);
    return pt;
}

void TestWindow::OnControlClick(DuiLib::TNotifyUI& msg) {
    clicks.push_back(msg.pSender);
    // The click is recorded first, and the base class then still runs the close, minimise,
    // maximise and restore buttons.
    WindowImplBase::OnControlClick(msg);
}

void TestWindow::OnNotification(DuiLib::TNotifyUI& msg) {
    notifications.push_back(msg);
    if (onNotify) {
        onNotify(msg);
    }
    WindowImplBase::OnNotification(msg);
}

LRESULT TestWindow::PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) {
    // When set, an Escape press is stopped here before OnDefaultKey can close the window.
    if (swallowEscape && uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        handled = true;
        return 0;
    }
    return WindowImplBase::PreFilterMessage(uMsg, wParam, lParam, handled);
}

}  // namespace kit_test
