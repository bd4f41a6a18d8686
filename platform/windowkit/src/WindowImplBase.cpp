/*
 * Runs a frameless, skin-drawn window on top of the window wrapper and the paint manager. On
 * WM_CREATE it sets up the paint manager, opens the resource package if the skin lives in one, and
 * builds the control tree from the skin file. Every message then passes through three stages in
 * order: its own handler here, the paint manager, and the wrapper's default handling, stopping at
 * the first stage that claims it. Non-client handlers make the whole window client area while the
 * skin's caption still drags it. Click notifications on the close, minimise, maximise and restore
 * buttons run the window commands.
 */
#include "windowkit/WindowImplBase.h"

#include <windowsx.h>

#include "ResourcePackage.h"
#include "windowkit/DialogBuilder.h"

namespace DuiLib {

DUI_BEGIN_NOTIFY_MAP(WindowImplBase, CNotifyPump)
DUI_NOTIFY(kNotifyClick, &WindowImplBase::OnControlClick)
DUI_END_NOTIFY_MAP(WindowImplBase, CNotifyPump)

void WindowImplBase::OnNotification(TNotifyUI& msg) {
    // Hands the notification to the notify map above, which sends kNotifyClick to OnControlClick.
    NotifyPump(msg);
}

LRESULT WindowImplBase::PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/, bool& handled) {
    // Only key presses of Return and Escape are looked at; OnDefaultKey decides whether the press
    // stops here.
    if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        handled = OnDefaultKey(wParam);
    }
    return 0;
}

CControlUI* WindowImplBase::CreateControl(LPCWSTR /*className*/) {
    // No custom control is made for any class name.
    return nullptr;
}

void WindowImplBase::OnControlClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::wstring& name = msg.pSender->GetName();
    // Close(1) posts WM_CLOSE with 1 as its result, which ShowModal returns.
    if (name == L"closebtn") {
        Close(1);
    } else if (name == L"minbtn") {
        // Shown directly rather than as a system command, which a window manager may take
        // over or ignore for a window without a caption.
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
    } else if (name == L"maxbtn") {
        ::ShowWindow(m_hWnd, SW_MAXIMIZE);
    } else if (name == L"restorebtn") {
        ::ShowWindow(m_hWnd, SW_RESTORE);
    }
}

// Escape closes the window with result 1; Return is left unhandled, so it goes on to the controls.
bool WindowImplBase::OnDefaultKey(WPARAM key) {
    if (key == VK_ESCAPE) {
        Close(1);
        return true;
    }
    return false;
}

bool WindowImplBase::LoadSkin() {
    // The skin folder is added to the instance path only when no resource path has been set yet,
    // so a path set by the program wins.
    if (CPaintManagerUI::GetResourcePath().empty()) {
        CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + QuerySkinFolder());
    }
    const int kind = QueryResourceType();
    if (kind == kResourcePackage) {
        const auto loaded = ResourcePackage::LoadFromResource(CPaintManagerUI::GetInstance(), QueryResourceId());
        // Only a missing or empty resource stops the load; when the package opens but fails, the
        // builder still runs with the same kind.
        if (loaded == ResourcePackage::LoadResult::kNoResource) {
            return false;
        }
    } else if (kind == kResourcePackageFile) {
        // The result is not checked: the builder below fails instead if the skin cannot be read.
        ResourcePackage::LoadFromFile(CPaintManagerUI::GetResourcePath() + QueryPackageFile());
    }
    CDialogBuilder builder;
    // The resource kind is passed on so the builder reads the skin from the package or from plain
    // files.
    std::unique_ptr<CControlUI> root = builder.Create(QuerySkinFile(), kind, this, &m_pm);
    if (!root) {
        // The window cannot work without its skin: the process ends here.
        MessageBoxW(nullptr, L"加载资源文件失败", L"Duilib", MB_OK | MB_ICONERROR);
        ExitProcess(1);
    }
    m_pm.AttachDialog(std::move(root));
    return true;
}

// The order matters: the paint manager must be bound to the window before the skin is attached.
// The notifier and OnSkinLoaded are reached only after the skin has loaded.
LRESULT WindowImplBase::OnCreate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, bool& handled) {
    handled = true;
    // GetStyle returns the current style here, so by default the same style is written back.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetStyle());
    m_pm.Init(m_hWnd);
    m_pm.AddPreMessageFilter(this);
    if (!LoadSkin()) {
        return 0;
    }
    m_pm.AddNotifier(this);
    OnSkinLoaded();
    return 0;
}

LONG WindowImplBase::GetStyle() {
    return static_cast<LONG>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM, LPARAM, bool& handled) {
    // The skin draws the whole window, so the system frame is never painted.
    handled = !IsIconic(m_hWnd);
    // When minimised, handled stays false, so the default non-client painting still runs.
    return TRUE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, bool& handled) {
    // The client area is the whole window.
    handled = true;
    return 0;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, bool& handled) {
    handled = true;
    return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, bool& handled) {
    handled = true;
    // The hit point arrives in screen coordinates, and the caption rectangle is measured in client
    // coordinates.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_hWnd, &pt);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const RECT& caption = m_pm.GetCaptionRect();
    // The caption's left, right and top are insets from the client edges, and its bottom is a
    // height from the top. For example, with a 400-pixel-wide client and caption {0,0,0,30},
    // points with x from 0 to 399 and y from 0 to 29 count as caption.
    const bool inCaption = pt.x >= client.left + caption.left && pt.x < client.right - caption.right &&
                           pt.y >= client.top + caption.top && pt.y < client.top + caption.bottom;
    // The caption drags the window, except where a control takes the press.
    if (inCaption && m_pm.FindMouseTarget(pt) == nullptr) {
        return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, bool& handled) {
    // Maximised, a frameless window covers the work area rather than the whole monitor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // The maximised position is relative to the monitor. For example, a 1920x1080 monitor at (0,0)
    // with a 40-pixel taskbar at the bottom has a work area of 0,0,1920,1040, which gives position
    // 0,0 and size 1920x1040.
    info->ptMaxPosition.x = monitor.rcWork.left - monitor.rcMonitor.left;
    info->ptMaxPosition.y = monitor.rcWork.top - monitor.rcMonitor.top;
    info->ptMaxSize.x = monitor.rcWork.right - monitor.rcWork.left;
    info->ptMaxSize.y = monitor.rcWork.bottom - monitor.rcWork.top;
    // Handling goes on past this handler, and the values written into MINMAXINFO stay in place for
    // the default processing.
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    const SIZE corner = m_pm.GetRoundCorner();
    // A region is set only when the skin has rounded corners. When maximised the window is cut
    // square, and when minimised nothing is changed.
    if ((corner.cx > 0 || corner.cy > 0) && wParam != SIZE_MINIMIZED) {
        RegionHandle region(wParam == SIZE_MAXIMIZED
                                ? CreateRectRgn(0, 0, LOWORD(lParam), HIWORD(lParam))
                                : CreateRoundRectRgn(0, 0, LOWORD(lParam) + 1, HIWORD(lParam) + 1, corner.cx,
                                                     corner.cy));
        // The system owns a region once the window has it.
        if (region && SetWindowRgn(m_hWnd, region.Get(), TRUE) != 0) {
            // When SetWindowRgn fails, the region stays with `region` and is not released.
            region.Release();
        }
    }
    return 0;
}

LRESULT WindowImplBase::OnMouseWheel(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnMouseHover(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnChar(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnKillFocus(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnSetFocus(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnLButtonDown(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnLButtonUp(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnOtherMessage(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

// Every handler defaults to handled = false, so most messages fall through to the paint manager
// and then to CWindowWnd.
LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    using Handler = LRESULT (WindowImplBase::*)(UINT, WPARAM, LPARAM, bool&);
    Handler handler = nullptr;
    switch (uMsg) {
    case WM_CREATE: handler = &WindowImplBase::OnCreate; break;
    case WM_CLOSE: handler = &WindowImplBase::OnClose; break;
    case WM_DESTROY: handler = &WindowImplBase::OnDestroy; break;
    case WM_NCACTIVATE: handler = &WindowImplBase::OnNcActivate; break;
    case WM_NCCALCSIZE: handler = &WindowImplBase::OnNcCalcSize; break;
    case WM_NCPAINT: handler = &WindowImplBase::OnNcPaint; break;
    case WM_NCHITTEST: handler = &WindowImplBase::OnNcHitTest; break;
    case WM_GETMINMAXINFO: handler = &WindowImplBase::OnGetMinMaxInfo; break;
    case WM_MOUSEWHEEL: handler = &WindowImplBase::OnMouseWheel; break;
    case WM_MOUSEHOVER: handler = &WindowImplBase::OnMouseHover; break;
    case WM_SIZE: handler = &WindowImplBase::OnSize; break;
    case WM_CHAR: handler = &WindowImplBase::OnChar; break;
    case WM_SYSCOMMAND: handler = &WindowImplBase::OnSysCommand; break;
    case WM_KEYDOWN: handler = &WindowImplBase::OnKeyDown; break;
    case WM_KILLFOCUS: handler = &WindowImplBase::OnKillFocus; break;
    case WM_SETFOCUS: handler = &WindowImplBase::OnSetFocus; break;
    case WM_LBUTTONDOWN: handler = &WindowImplBase::OnLButtonDown; break;
    case WM_LBUTTONUP: handler = &WindowImplBase::OnLButtonUp; break;
    case WM_MOUSEMOVE: handler = &WindowImplBase::OnMouseMove; break;
    default: handler = &WindowImplBase::OnOtherMessage; break;
    }
    bool handled = false;
    LRESULT result = (this->*handler)(uMsg, wParam, lParam, handled);
    if (handled) {
        return result;
    }
    // The paint manager gets the handler's result variable and can overwrite it when it takes the
    // message.
    if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) {
        return result;
    }
    // This is the last stage, the superclass procedure held by CWindowWnd.
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

}  // namespace DuiLib
