#pragma once
// Owners for a window and its registered class: the window is destroyed, and then its class
// unregistered, however the run ends, including when the window was made but nothing is shown.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace win32 {

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};

// Sole owner of a window. Resetting it clears the handle before the window is destroyed, so the
// window procedure no longer takes the messages of the destruction for the live window.
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct ClassUnregisterer {
    HINSTANCE instance = nullptr;
    void operator()(const wchar_t* className) const { UnregisterClassW(className, instance); }
};

// A class registration, held by the class name (a constant) and unregistered for its instance.
using WindowClass = std::unique_ptr<const wchar_t, ClassUnregisterer>;

}  // namespace win32
