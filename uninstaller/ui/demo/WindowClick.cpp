// Drives a window for the demo scripts, which have no other way to click under Xvfb:
//   WindowClick click CLASS X Y   waits for the visible window of CLASS to settle, then clicks
//                                 at X,Y inside it with the real mouse
//   WindowClick wait CLASS        waits for the window to show
//   WindowClick close CLASS       asks the window to close
//   WindowClick gone CLASS        waits until no such window is left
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
    if (mode == L"click" && argc > 4) {
        RECT frame{};
        GetWindowRect(window, &frame);
        testing_support::ClickAtScreenPoint(
            POINT{frame.left + static_cast<LONG>(wcstol(argv[3], nullptr, 10)),
                  frame.top + static_cast<LONG>(wcstol(argv[4], nullptr, 10))});
    }
    return 0;
}
