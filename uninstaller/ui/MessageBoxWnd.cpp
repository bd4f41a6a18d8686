/*
 * Shows a skinned modal box. ShowMessageBox builds the box on its stack, creates it, fills the
 * text and caption labels, centers it and runs its modal loop. The click handler records the
 * result that ShowMessageBox returns. While the box runs its loop, its parent window's messages
 * keep being dispatched.
 */
#include "MessageBoxWnd.h"

#include <utility>

namespace {

constexpr wchar_t kWindowText[] = L"消息框";
constexpr wchar_t kCaption[] = L"温馨提示";
// The skin then takes off the frame.
constexpr DWORD kBoxStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

}  // namespace

// Uses the same package resource, 132, as the main window, with the MessageBox1Wnd.xml skin.
const DuiLib::FrameDescription kShippedMessageBoxFrame{DuiLib::kResourcePackage, 132, L"", L"MessageBox1Wnd.xml",
                                                       L"MessageBox1Wnd"};

DUI_BEGIN_NOTIFY_MAP(CMessageBoxWnd, DuiLib::WindowImplBase)
DUI_NOTIFY(DuiLib::kNotifyClick, &CMessageBoxWnd::OnControlClick)
DUI_END_NOTIFY_MAP(CMessageBoxWnd, DuiLib::WindowImplBase)

CMessageBoxWnd::CMessageBoxWnd(DuiLib::FrameDescription description) : CDuiFrame(description) {}

CMessageBoxWnd::~CMessageBoxWnd() = default;

LRESULT CMessageBoxWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return CDuiFrame::HandleMessage(uMsg, wParam, lParam);
}

void CMessageBoxWnd::OnNotification(DuiLib::TNotifyUI& msg) { NotifyPump(msg); }

void CMessageBoxWnd::OnSkinLoaded() {
    CDuiFrame::OnSkinLoaded();
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_MAXIMIZEBOX)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    // The same style trimming the main window applies after its skin loads.
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_TOPMOST));

    m_okBtn = FindControl(L"okBtn");
    m_cancelBtn = FindControl(L"cancelBtn");
    m_textLbl = FindControl(L"textLbl");
    m_captionLbl = FindControl(L"captionLbl");
}

// Closing only posts the request, so the result is set before the window goes.
void CMessageBoxWnd::OnControlClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender == m_okBtn) {
        Close(1);
        m_result = kMessageBoxOk;
    } else if (msg.pSender != nullptr && msg.pSender == m_cancelBtn) {
        Close(1);
        m_result = kMessageBoxCancel;
    } else {
        WindowImplBase::OnControlClick(msg);
        m_result = kMessageBoxOther;
    }
}

int ShowMessageBox(HWND parent, const DuiLib::FrameDescription& description, const wchar_t* text) {
    // The box lives on this stack frame, so its result is read only after ShowModal has returned.
    CMessageBoxWnd box(description);
    box.Create(parent, kWindowText, kBoxStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    // Null text leaves the skin's own text in place.
    if (text != nullptr && box.TextLabel() != nullptr) box.TextLabel()->SetText(text);
    if (box.CaptionLabel() != nullptr) box.CaptionLabel()->SetText(kCaption);
    box.CenterWindow();
    box.ShowModal();
    return box.Result();
}
