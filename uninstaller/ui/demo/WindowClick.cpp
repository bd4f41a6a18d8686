// Drives a window for the demo scripts, which have no other way to click under Xvfb:
//   WindowClick click CLASS X Y   waits for the visible window of CLASS to settle, then clicks
//                                 at X,Y inside it with the real mouse
//   WindowClick wait CLASS        waits for the window to show
//   WindowClick close CLASS       asks the window to close
//   WindowClick gone CLASS        waits until no such window is left
//   WindowClick unshade CLASS     hides every window shadow, so a screenshot of a desktop
//                                 without a compositor shows the windows (the layered shadows
//                                 show black there)
// Exit code 0 when the window came (or went), 1 after 60 seconds.
#include "testing/ProcessWindows.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 60000;

HWND WaitForWindow(const wchar_t* className) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < kTimeoutMs; Sleep(100)) {
        HWND window = FindWindowW(className, nullptr);
        if (window != nullptr && IsWindowVisible(window)) {
            Sleep(800);  // centred after it shows
            return window;
        }
    }
    return nullptr;
}

BOOL CALLBACK HideShadow(HWND window, LPARAM) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (std::wstring(className) != L"DuiShadowWnd") return TRUE;
    ShowWindow(window, SW_HIDE);
    if (HWND owner = GetWindow(window, GW_OWNER)) RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    const wchar_t* className = argv[2];
    if (mode == L"gone") {
        for (DWORD start = GetTickCount(); GetTickCount() - start < kTimeoutMs; Sleep(100)) {
            if (FindWindowW(className, nullptr) == nullptr) return 0;
        }
        return 1;
    }
    HWND window = WaitForWindow(className);
    if (window == nullptr) return 1;
    if (mode == L"close") PostMessageW(window, WM_CLOSE, 0, 0);
    if (mode == L"unshade") {
        EnumWindows(&HideShadow, 0);
        Sleep(500);  // the uncovered windows repaint
    }
    if (mode == L"click" && argc > 4) {
        RECT frame{};
        GetWindowRect(window, &frame);
        testing_support::ClickAtScreenPoint(
            POINT{frame.left + static_cast<LONG>(wcstol(argv[3], nullptr, 10)),
                  frame.top + static_cast<LONG>(wcstol(argv[4], nullptr, 10))});
    }
    return 0;
}
