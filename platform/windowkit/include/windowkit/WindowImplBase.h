#pragma once
// The window base of skinned windows: builds the window from its skin when it is created, draws
// it without the system frame (caption area, round corners), pumps notifications through the
// notification map and offers the base click handling and default keys.
#include <windows.h>

#include <string>

#include "windowkit/KitTypes.h"
#include "windowkit/NotifyPump.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/WindowWnd.h"

namespace DuiLib {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override = default;

    CPaintManagerUI& GetPaintManager() { return m_pm; }
    // A control of the window's skin by name, or nullptr.
    CControlUI* FindControl(const std::wstring& name) const { return m_pm.FindControl(name); }

    // Delivers the notification through the notification map.
    void OnNotification(TNotifyUI& msg) override;
    // The kit's pre-filter: Return and Escape key presses go to the default-key operation.
    LRESULT PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Creates no custom controls.
    CControlUI* CreateControl(LPCWSTR className) override;

protected:
    // Called once, at the end of creation, after the skin's root control is attached.
    virtual void OnSkinLoaded() {}
    // Base click handling: "closebtn" closes with 1; "minbtn", "maxbtn" and "restorebtn"
    // minimise, maximise and restore.
    virtual void OnControlClick(TNotifyUI& msg);
    // Added to the resource path when it is still empty.
    virtual std::wstring QuerySkinFolder() { return std::wstring(); }
    virtual std::wstring QuerySkinFile() = 0;
    // Escape closes with 1; Return does nothing. True when the key was acted on.
    virtual bool OnDefaultKey(WPARAM key);
    virtual int QueryResourceType() { return kResourceFile; }
    // The package file for kResourcePackageFile, relative to the resource path.
    virtual std::wstring QueryPackageFile() { return std::wstring(); }
    // The "ZIPRES" resource for kResourcePackage.
    virtual int QueryResourceId() { return 0; }

    virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnMouseWheel(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnMouseHover(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnChar(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnSetFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnLButtonUp(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    // Every message without a handler of its own; the base answers: not handled, 0.
    virtual LRESULT OnOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    // The window style that creation leaves on the window; the base keeps the created one.
    virtual LONG GetStyle();

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    CPaintManagerUI m_pm;

    DUI_DECLARE_NOTIFY_MAP();

private:
    // Reads and builds the skin; false when creation is to end without one.
    bool LoadSkin();
};

}  // namespace DuiLib
