#pragma once
// Clearvo's own skinned message box: a fixed caption, the given text, closed by its buttons.
#include <windows.h>

#include "DuiFrame.h"

// Results of a box.
constexpr int kMessageBoxOk = 0;      // okBtn clicked
constexpr int kMessageBoxCancel = 1;  // cancelBtn clicked, or closed without a click
constexpr int kMessageBoxOther = 2;   // another control clicked last, such as "closebtn"

class CMessageBoxWnd : public DuiLib::CDuiFrame {
public:
    explicit CMessageBoxWnd(DuiLib::FrameDescription description);
    ~CMessageBoxWnd() override;

    void OnNotification(DuiLib::TNotifyUI& msg) override;

    int Result() const { return m_result; }
    // Null when the skin lacks the control.
    DuiLib::CControlUI* TextLabel() const { return m_textLbl; }
    DuiLib::CControlUI* CaptionLabel() const { return m_captionLbl; }

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnSkinLoaded() override;
    void OnControlClick(DuiLib::TNotifyUI& msg) override;

    DUI_DECLARE_NOTIFY_MAP();

private:
    int m_result = kMessageBoxCancel;
    DuiLib::CControlUI* m_okBtn = nullptr;
    DuiLib::CControlUI* m_cancelBtn = nullptr;
    DuiLib::CControlUI* m_textLbl = nullptr;
    DuiLib::CControlUI* m_captionLbl = nullptr;
};

// The box of the program's own skin package (resource 132).
extern const DuiLib::FrameDescription kShippedMessageBoxFrame;

// Shows `text` (none: the skin's own) in a modal box over `parent` and gives the box's result.
int ShowMessageBox(HWND parent, const DuiLib::FrameDescription& description, const wchar_t* text);
