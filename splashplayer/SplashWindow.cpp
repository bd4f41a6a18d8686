/*
 * Runs the splash. Create registers the class, makes a layered topmost window and lists the
 * folder's PNG frames, sized by the first one. Run draws the first frame, centres the window,
 * starts a frame timer and an end timer, and pumps messages. Each frame tick invalidates the
 * window, and the WM_PAINT that follows opens the next frame from disk and shows it, through
 * UpdateLayeredWindow when that was found or onto the paint DC otherwise. The window procedure
 * reaches the object through one global pointer, and the end timer or a click posts WM_QUIT so
 * that Run tears the window down.
 */
#include "SplashWindow.h"

#include "FrameImage.h"
#include "FrameNameLess.h"
#include "GdiPlusHandles.h"

#include "win32/FindHandle.h"
#include "win32/WindowDC.h"

#include <algorithm>

using namespace Gdiplus::DllExports;

namespace {

constexpr wchar_t kClassName[] = L"DawneloWnd";

// Read by the window procedure, which has no other way to reach the object.
SplashWindow* g_splashWindow = nullptr;

RECT WorkArea() {
    RECT area{};
    // If the call fails the rectangle stays zeroed, and a frame is then centred on the origin,
    // half off screen.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Draws an image scaled to width x height at (0, 0) onto GDI+ graphics. Mirrored wrapping keeps
// the filter from blending a scaled frame's edges with the transparency outside it.
void DrawScaled(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, int width, int height) {
    if (graphics == nullptr || image == nullptr) return;
    UINT sourceWidth = 0, sourceHeight = 0;
    GdipGetImageWidth(image, &sourceWidth);
    GdipGetImageHeight(image, &sourceHeight);
    Gdiplus::GpImageAttributes* raw = nullptr;
    // Without attributes the image is still drawn, only without the mirrored edges.
    if (GdipCreateImageAttributes(&raw) != Gdiplus::Ok) {
        GdipDrawImageRectI(graphics, image, 0, 0, width, height);
        return;
    }
    const splash::ImageAttributesPtr attributes(raw);
    GdipSetImageAttributesWrapMode(attributes.get(), Gdiplus::WrapModeTileFlipXY, 0, FALSE);
    // The source rectangle is the whole image, so only the destination size scales it.
    GdipDrawImageRectRectI(graphics, image, 0, 0, width, height, 0, 0, static_cast<INT>(sourceWidth),
                           static_cast<INT>(sourceHeight), Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
}

}  // namespace

POINT CenterInWorkArea(int width, int height) {
    const RECT area = WorkArea();
    // Example: a work area from (0, 0) to (1920, 1040) and a 600 x 400 frame give (660, 320). A
    // frame larger than the area gets a negative offset.
    return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

SplashWindow::SplashWindow(const std::wstring& folder, uint32_t frameInterval, uint32_t displayTime)
    : frameFolder_(folder),
      frameInterval_(frameInterval != 0 ? frameInterval : kDefaultFrameInterval),
      displayTime_(displayTime != 0 ? displayTime : kDefaultDisplayTime) {
    // Frame paths are built by appending file names, so the folder must end in exactly one
    // backslash. An empty folder becomes a lone backslash.
    if (frameFolder_.empty() || frameFolder_.back() != L'\\') frameFolder_ += L'\\';
}

SplashWindow::~SplashWindow() {
    // The window goes before its class, because a class cannot be unregistered while a window of
    // it still exists.
    window_.reset();
    windowClass_.reset();
    // Only this object's own pointer is cleared, so a splash that set the global later keeps it.
    if (g_splashWindow == this) g_splashWindow = nullptr;
}

void SplashWindow::ScanFolder() {
    framePaths_.clear();
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    {
        // The find handle closes at the end of this block, before the names are sorted.
        const win32::FindHandle find(FindFirstFileW((frameFolder_ + L"*.png").c_str(), &data));
        if (!find) return;
        do {
            // Folders and names starting with a dot are skipped even when they match *.png.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || data.cFileName[0] == L'.') continue;
            names.emplace_back(data.cFileName);
        } while (FindNextFileW(find.Get(), &data));
    }
    // Directory order is not relied on; FrameNameLess sets the play order.
    std::sort(names.begin(), names.end(), FrameNameLess);
    for (const auto& name : names) framePaths_.push_back(frameFolder_ + name);
}

void SplashWindow::LoadFrames() {
    ScanFolder();
    frameIndex_ = 0;
    frameCount_ = static_cast<int>(framePaths_.size());
    if (frameCount_ == 0) return;
    const splash::ImagePtr first = splash::OpenFrameImage(framePaths_.front());
    // Only the first frame is opened here, and its size becomes the size every frame is drawn at.
    // When it cannot be opened, the size keeps its earlier values (0 x 0 on a fresh object) and
    // the frames still count.
    if (!first) return;
    UINT width = 0, height = 0;
    GdipGetImageWidth(first.get(), &width);
    GdipGetImageHeight(first.get(), &height);
    frameWidth_ = static_cast<int>(width);
    frameHeight_ = static_cast<int>(height);
}

bool SplashWindow::Create(HINSTANCE instance, HWND parent) {
    // This is set before the window exists. Messages sent during CreateWindowExW still go to
    // DefWindowProcW, because window_ is only set once it returns.
    g_splashWindow = this;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = SplashWndProc;
    wc.hInstance = instance;
    // A system colour index plus one, as WNDCLASS takes it.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    wc.lpszClassName = kClassName;
    if (RegisterClassExW(&wc) == 0) return false;
    // The unregistering owner is made only after registration succeeds, so a failed call never
    // unregisters a class this object did not register.
    windowClass_ = win32::WindowClass(kClassName, win32::ClassUnregisterer{instance});
    // Created at 300 x 300 at (0, 0); Run later sizes and centres it to the frame.
    window_.reset(CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, kClassName,
                                  WS_VISIBLE, 0, 0, 300, 300, parent, nullptr, instance, nullptr));
    LoadFrames();
    // A window with no frames counts as failure, but the window stays until the destructor.
    return Window() != nullptr && frameCount_ > 0;
}

void SplashWindow::LookUpLayeredUpdate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    // Per-pixel alpha is used only on displays of 32 bits per pixel or more. Otherwise the pointer
    // stays null and frames go to the paint DC.
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmBitsPerPel >= 32) {
        if (HMODULE user32 = GetModuleHandleW(L"user32")) {
            updateLayeredWindow_ =
                reinterpret_cast<UpdateLayeredWindowFn>(reinterpret_cast<void*>(GetProcAddress(user32, "UpdateLayeredWindow")));
        }
    }
    if (updateLayeredWindow_ == nullptr) {
        // Without per-pixel updates a layered window would stay invisible: show it opaque and
        // let the frames be drawn onto its paint DC.
        SetLayeredWindowAttributes(Window(), 0, 255, LWA_ALPHA);
    }
}

bool SplashWindow::Run(HINSTANCE /*instance*/) {
    if (frameCount_ == 0 || Window() == nullptr) return false;
    if (updateLayeredWindow_ == nullptr) LookUpLayeredUpdate();

    // The first draw goes through the window's own DC; a layered window shows nothing until its
    // first layered update, so on screen the splash starts with the frame of the first paint.
    const splash::ImagePtr firstImage = splash::OpenFrameImage(framePaths_.front());
    {
        RECT rect{};
        // The rectangle is read before BringToFrontAndCenter, so this draw uses the size from
        // creation, 300 x 300.
        GetWindowRect(Window(), &rect);
        win32::WindowDC dc(Window());
        Gdiplus::GpGraphics* raw = nullptr;
        if (dc.Get() != nullptr && GdipCreateFromHDC(dc.Get(), &raw) == Gdiplus::Ok) {
            splash::GraphicsPtr graphics(raw);
            DrawScaled(graphics.get(), firstImage.get(), rect.right - rect.left, rect.bottom - rect.top);
        }
    }

    BringToFrontAndCenter(Window(), frameWidth_, frameHeight_);
    // Each frame tick invalidates the window so the paint shows the next frame; the end timer
    // stops the loop after displayTime_ milliseconds.
    SetTimer(Window(), kFrameTimerId, frameInterval_, nullptr);
    SetTimer(Window(), kEndTimerId, displayTime_, nullptr);

    MSG msg;
    // GetMessageW gives 0 on WM_QUIT and -1 on error, such as a window handle that is no longer
    // valid; both end the loop.
    while (GetMessageW(&msg, Window(), 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    KillTimer(Window(), kFrameTimerId);
    KillTimer(Window(), kEndTimerId);
    // Destroyed in the same order as in the destructor, which then finds nothing left to destroy.
    window_.reset();
    windowClass_.reset();
    return true;
}

void SplashWindow::PaintNextFrame() {
    if (frameCount_ == 0) return;
    PAINTSTRUCT ps;
    HDC paintDC = BeginPaint(Window(), &ps);
    // The index advances before drawing. With three frames the paints show 1, 2, 0, 1 and so on,
    // while frame 0 first appears through Run's initial draw.
    if (++frameIndex_ > frameCount_ - 1) frameIndex_ = 0;
    // Every paint opens its frame from disk. A failed open passes a null image, which DrawScaled
    // skips.
    const splash::ImagePtr image = splash::OpenFrameImage(framePaths_[frameIndex_]);
    const POINT destination = CenterInWorkArea(frameWidth_, frameHeight_);
    if (updateLayeredWindow_ != nullptr) {
        PaintLayered(paintDC, image.get(), destination);
    } else {
        PaintPlain(paintDC, image.get());
    }
    EndPaint(Window(), &ps);
}

void SplashWindow::PaintLayered(HDC paintDC, Gdiplus::GpImage* image, POINT destination) {
    // An unreadable first frame leaves the size at 0 x 0: there is no surface to make, and an
    // update with an empty size could only move the window, which stays where it was created.
    // A layered window that never had an update shows nothing, so skipping it looks the same.
    if (frameWidth_ <= 0 || frameHeight_ <= 0) return;
    // A top-down 32-bit section that GDI+ fills as premultiplied ARGB, which is exactly what
    // UpdateLayeredWindow with AC_SRC_ALPHA expects; a frame that cannot be read leaves it
    // transparent and the update is made all the same.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = frameWidth_;
    // A negative height makes the rows top-down, matching the row order GDI+ uses for scan0.
    info.bmiHeader.biHeight = -frameHeight_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(paintDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    splash::MemoryBitmapDC memory(paintDC, section);
    if (!memory.Ok()) return;

    Gdiplus::GpBitmap* surface = nullptr;
    // The stride is width x 4. Rows of 32-bit pixels need no padding, so this matches the
    // section's rows; for example, 600 pixels give 2,400 bytes.
    if (GdipCreateBitmapFromScan0(frameWidth_, frameHeight_, frameWidth_ * 4, PixelFormat32bppPARGB,
                                  static_cast<BYTE*>(bits), &surface) == Gdiplus::Ok) {
        splash::ImagePtr surfaceOwner(surface);
        Gdiplus::GpGraphics* raw = nullptr;
        if (GdipGetImageGraphicsContext(surface, &raw) == Gdiplus::Ok) {
            splash::GraphicsPtr graphics(raw);
            // Source copy writes the frame's alpha as it stands instead of blending it over
            // whatever the section holds.
            GdipSetCompositingMode(graphics.get(), Gdiplus::CompositingModeSourceCopy);
            DrawScaled(graphics.get(), image, frameWidth_, frameHeight_);
        }
    }
    // GDI batches drawing, so flushing makes the section's bytes complete before
    // UpdateLayeredWindow reads them.
    GdiFlush();

    // A null window gives the screen's DC, which the update takes as its destination.
    win32::WindowDC screen(nullptr);
    SIZE size{frameWidth_, frameHeight_};
    POINT source{0, 0};
    POINT where = destination;
    // A constant alpha of 255 leaves the per-pixel alpha alone; AC_SRC_ALPHA relies on the
    // premultiplied pixels made above.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    updateLayeredWindow_(Window(), screen.Get(), &where, &size, memory.Get(), &source, 0, &blend, ULW_ALPHA);
}

void SplashWindow::PaintPlain(HDC paintDC, Gdiplus::GpImage* image) {
    Gdiplus::GpGraphics* raw = nullptr;
    if (paintDC == nullptr || GdipCreateFromHDC(paintDC, &raw) != Gdiplus::Ok) return;
    splash::GraphicsPtr graphics(raw);
    // Drawn at the frame size at the client's top-left corner; BringToFrontAndCenter already sized
    // the window to the frame.
    DrawScaled(graphics.get(), image, frameWidth_, frameHeight_);
}

void BringToFrontAndCenter(HWND window, int width, int height) {
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD thisThread = GetCurrentThreadId();
    // Joining the foreground window's input queue keeps SetForegroundWindow from being refused to
    // a background process; the queues are detached again at the end.
    AttachThreadInput(foregroundThread, thisThread, TRUE);
    SetForegroundWindow(window);
    if (width > 0 && height > 0) {
        const POINT at = CenterInWorkArea(width, height);
        // Style 0 drops the caption and border, and WS_VISIBLE with them; SWP_SHOWWINDOW shows the
        // window again.
        SetWindowLongW(window, GWL_STYLE, 0);
        SetWindowPos(window, nullptr, at.x, at.y, width, height, SWP_SHOWWINDOW | SWP_NOZORDER);
    }
    AttachThreadInput(foregroundThread, thisThread, FALSE);
}

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SplashWindow* splash = g_splashWindow;
    // Messages for any other window, or arriving before window_ is set, get default handling.
    if (splash == nullptr || window != splash->Window()) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        splash->PaintNextFrame();
        // PaintNextFrame has already begun and ended the paint, so the default handling finds the
        // region valid.
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == SplashWindow::kFrameTimerId) {
            RECT client{};
            GetClientRect(window, &client);
            // A zero-width client has nothing to repaint. Invalidating is what brings the next
            // WM_PAINT, and with it the next frame.
            if (client.right - client.left > 0) InvalidateRect(window, &client, TRUE);
        } else if (wParam == SplashWindow::kEndTimerId) {
            // The timer is killed first so that no later tick posts another WM_QUIT.
            KillTimer(window, SplashWindow::kEndTimerId);
            PostMessageW(window, WM_QUIT, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
        // A click ends the splash early, the same way the end timer does.
        PostMessageW(window, WM_QUIT, 0, 0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
