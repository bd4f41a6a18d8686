#pragma once
#include <windows.h>
#include <gdiplus.h>

#include "win32/WindowOwners.h"

#include <cstdint>
#include <string>
#include <vector>

// The one splash of a run: plays the numbered PNG frames of a folder in a layered, topmost
// window centred in the work area until the display time is over or the window is clicked.
class SplashWindow {
public:
    static constexpr UINT_PTR kFrameTimerId = 6838;
    static constexpr UINT_PTR kEndTimerId = 6888;
    static constexpr uint32_t kDefaultFrameInterval = 50;
    static constexpr uint32_t kDefaultDisplayTime = 3000;

    SplashWindow(const std::wstring& folder, uint32_t frameInterval, uint32_t displayTime);
    // Destroys a window still there (one made by Create that never played) and unregisters
    // its class.
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Registers the class, creates the window and loads the frames; true when the window
    // exists and there is at least one frame.
    bool Create(HINSTANCE instance, HWND parent);
    // Plays until the end timer, a click or the loss of the window; false at once when there
    // is nothing to show. The entry passes the instance it gave Create; the class is
    // unregistered for the instance it was registered with, which its owner keeps, so the
    // argument is not read.
    bool Run(HINSTANCE instance);

    void LoadFrames();
    void ScanFolder();
    void PaintNextFrame();
    // Looks up UpdateLayeredWindow for a display of 32 bits per pixel or more; Run does this
    // before its first paint.
    void LookUpLayeredUpdate();
    bool HasLayeredUpdate() const { return updateLayeredWindow_ != nullptr; }

    const std::wstring& FrameFolder() const { return frameFolder_; }
    uint32_t FrameInterval() const { return frameInterval_; }
    uint32_t DisplayTime() const { return displayTime_; }
    HWND Window() const { return window_.get(); }
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    int FrameIndex() const { return frameIndex_; }
    int FrameCount() const { return frameCount_; }
    const std::vector<std::wstring>& FramePaths() const { return framePaths_; }

private:
    using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                BLENDFUNCTION*, DWORD);

    void PaintLayered(HDC paintDC, Gdiplus::GpImage* image, POINT destination);
    void PaintPlain(HDC paintDC, Gdiplus::GpImage* image);

    std::wstring frameFolder_;
    uint32_t frameInterval_;
    uint32_t displayTime_;
    // The class outlives the window made of it: members go in reverse order.
    win32::WindowClass windowClass_;
    win32::WindowHandle window_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameIndex_ = 0;
    int frameCount_ = 0;
    std::vector<std::wstring> framePaths_;
    UpdateLayeredWindowFn updateLayeredWindow_ = nullptr;
};

// Takes the foreground and, for a positive size, centres the borderless window in the work area.
void BringToFrontAndCenter(HWND window, int width, int height);

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The point that centres a width x height rectangle in the work area (halves round toward zero).
POINT CenterInWorkArea(int width, int height);
