#pragma once
// Plain popup owners for the shadow's tests.
#include <windows.h>

#include "win32/WindowOwners.h"

namespace shadow_test {

// A popup of a plain test class at the given screen rectangle; hidden unless `style` says
// WS_VISIBLE. Its window region: rounded for a `cornerDiameter` > 0, a plain rectangle for 0,
// none for a negative one.
HWND CreateOwner(const RECT& rect, DWORD style, int cornerDiameter);

// Dispatches the thread's queued messages.
void PumpMessages();

// Owns a test window and destroys it.
class OwnerWindow {
public:
    OwnerWindow(const RECT& rect, DWORD style, int cornerDiameter)
        : window_(CreateOwner(rect, style, cornerDiameter)) {}
    HWND Get() const { return window_.get(); }
    // Destroys the window now, as a program closing it does.
    void Destroy() { window_.reset(); }

private:
    win32::WindowHandle window_;
};

}  // namespace shadow_test
