#pragma once
#include <windows.h>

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

}  // namespace testing_support
