/*
 * Creates plain popup owners for the shadow tests. The window class is registered on first use,
 * and its WM_PAINT handler only validates. Each owner may get a window region, and messages are
 * pumped after creation so the window has settled before the caller uses it.
 */
#include "ShadowTestWindows.h"

namespace shadow_test {

namespace {

constexpr wchar_t kOwnerClass[] = L"ShadowTestOwner";

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Validates the paint without drawing, so WM_PAINT does not repeat; the white class brush
    // fills the background on erase.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOwnerClass() {
    // A function-local static, so the class is registered once per process; registered is kept
    // only so that the initialiser runs.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = kOwnerClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

HWND CreateOwner(const RECT& rect, DWORD style, int cornerDiameter) {
    RegisterOwnerClass();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A tool window: Wine leaves it to itself rather than to the window manager, whose absence
    // under Xvfb costs seconds on each show and hide.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClass, L"owner", WS_POPUP | (style & ~WS_VISIBLE), rect.left, rect.top,
                                  width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // A negative diameter leaves the window without a region.
    if (window != nullptr && cornerDiameter >= 0) {
        // The rounded region gets one extra pixel each way because CreateRoundRectRgn leaves out
        // the right and bottom edges.
        HRGN region = cornerDiameter > 0
                          ? CreateRoundRectRgn(0, 0, width + 1, height + 1, cornerDiameter, cornerDiameter)
                          : CreateRectRgn(0, 0, width, height);
        SetWindowRgn(window, region, FALSE);  // the window owns the region from here
    }
    // The window is created hidden and shown only after its region is set; SW_SHOWNA shows it
    // without activating it.
    if (window != nullptr && (style & WS_VISIBLE) != 0) ShowWindow(window, SW_SHOWNA);
    PumpMessages();
    return window;
}

void PumpMessages() {
    MSG message;
    // Dispatches whatever is already queued for this thread without waiting, and returns as soon
    // as the queue is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace shadow_test
