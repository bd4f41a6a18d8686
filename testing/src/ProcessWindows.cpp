/*
 * Finds and drives the windows of another process. EnumWindows with CollectWindow gathers the
 * visible top-level windows of a process, optionally of one class. WaitForWindowOf and ClickUntil
 * poll through WaitUntil. The other helpers read window text, press dialog buttons, send clicks,
 * check centring and describe what lies under a point.
 */
#include "testing/ProcessWindows.h"

#include "testing/WaitUntil.h"

namespace testing_support {

namespace {
struct Search {
    DWORD processId;
    const std::wstring* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Hidden windows are skipped, and returning TRUE keeps the enumeration going.
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    if (!search->className->empty()) {
        wchar_t name[256];
        int n = GetClassNameW(window, name, 256);
        // Class names compare exactly and case-sensitively; an empty className accepts any class.
        if (std::wstring(name, n > 0 ? n : 0) != *search->className) return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM param) {
    wchar_t name[64];
    int n = GetClassNameW(child, name, 64);
    // The enumeration stops at the first Static control with non-empty text; EnumChildWindows may
    // find it among nested children too.
    if (n > 0 && lstrcmpiW(name, L"Static") == 0) {
        std::wstring text = WindowText(child);
        if (!text.empty()) {
            *reinterpret_cast<std::wstring*>(param) = text;
            return FALSE;
        }
    }
    return TRUE;
}
}  // namespace

std::vector<HWND> TopLevelWindowsOf(DWORD processId, const std::wstring& className) {
    Search search{processId, &className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindowOf(DWORD processId, const std::wstring& className, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            const std::vector<HWND> windows = TopLevelWindowsOf(processId, className);
            // found holds the result of the last check, so it is null when the wait timed out.
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024];
    int n = GetWindowTextW(window, text, 1024);
    return std::wstring(text, n > 0 ? n : 0);
}

std::wstring DialogMessageText(HWND dialog) {
    std::wstring text;
    EnumChildWindows(dialog, FindStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

bool PressDialogButton(HWND dialog, int controlId) {
    HWND button = GetDlgItem(dialog, controlId);
    if (button == nullptr) return false;
    // BM_CLICK through the dialog's own thread, as a real click would arrive.
    return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

void ClickAtScreenPoint(POINT point) {
    SetCursorPos(point.x, point.y);
    // Without MOUSEEVENTF_ABSOLUTE and with zero dx and dy, both events land wherever SetCursorPos
    // put the cursor.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

bool CentredInWorkArea(HWND window) {
    RECT area{};
    RECT rect{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(window, &rect);
    // The halves are integer halves: in a work area 0 to 1920 wide, a window 801 wide counts as
    // centred only at left 960 − 400 = 560.
    return rect.left == (area.left + area.right) / 2 - (rect.right - rect.left) / 2 &&
           rect.top == (area.top + area.bottom) / 2 - (rect.bottom - rect.top) / 2;
}

bool ClickUntil(HWND window, POINT point, const std::function<bool()>& done, DWORD timeoutMs) {
    return WaitUntil(
        [&] {
            RECT frame{};
            // The frame is re-read on each try, so the point stays relative to the window's
            // top-left corner even if the window moves.
            GetWindowRect(window, &frame);
            ClickAtScreenPoint(POINT{frame.left + point.x, frame.top + point.y});
            // Each click gets up to 500 ms to take effect before the next one.
            return WaitUntil(done, 500);
        },
        timeoutMs);
}

std::wstring DescribeWindowAt(HWND window, POINT point) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const HWND found = WindowFromPoint(POINT{frame.left + point.x, frame.top + point.y});
    const HWND top = found != nullptr ? GetAncestor(found, GA_ROOT) : nullptr;
    if (top == nullptr) return L"no window";
    wchar_t className[256] = {};
    GetClassNameW(top, className, 256);
    DWORD processId = 0;
    GetWindowThreadProcessId(top, &processId);
    return std::wstring(top == window ? L"the window itself" : L"another window") + L": class '" + className +
           L"', title '" + WindowText(top) + L"', process " + std::to_wstring(processId);
}

}  // namespace testing_support
