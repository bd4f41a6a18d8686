#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Visible top-level windows of a process whose class name matches (all classes when empty).
std::vector<HWND> TopLevelWindowsOf(DWORD processId, const std::wstring& className = {});

// Waits up to `timeoutMs` for a visible top-level window of the process with that class;
// nullptr when none came.
HWND WaitForWindowOf(DWORD processId, const std::wstring& className, DWORD timeoutMs);

// Text of a window (its title, for a dialog) and of its first static control holding text.
std::wstring WindowText(HWND window);
std::wstring DialogMessageText(HWND dialog);

// Presses the dialog button with that control id (IDOK, IDCANCEL...) as a click would.
bool PressDialogButton(HWND dialog, int controlId);

// Moves the real mouse to a screen point and presses and releases the left button there.
void ClickAtScreenPoint(POINT point);

// Whether the window stands centred in the work area, where a program that centres its window
// puts it once it has settled (clicks at fixed spots of it aim right only then).
bool CentredInWorkArea(HWND window);

// Clicks a spot of the window (in window coordinates) until `done` holds or `timeoutMs` has
// passed: a click can come before the window takes input on the screen, so it is repeated; the
// spot must be one where a further click does no harm once `done` holds.
bool ClickUntil(HWND window, POINT point, const std::function<bool()>& done, DWORD timeoutMs);

// What a click at a spot of the window (in window coordinates) reaches now: the top-level window
// there, its class, title and process, for a test's failure message.
std::wstring DescribeWindowAt(HWND window, POINT point);

}  // namespace testing_support
