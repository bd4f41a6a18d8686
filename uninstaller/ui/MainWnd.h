#pragma once
// Clearvo's main window: confirm, progress and finish pages over the uninstall worker runner.
#include <windows.h>

#include <memory>
#include <string>

#include "DuiFrame.h"
#include "worker/UninstallWorker.h"
#include "worker/WorkerEventPoster.h"

namespace DuiLib {
class CTabLayoutUI;
class CProgressUI;
}  // namespace DuiLib

class CMainWnd : public DuiLib::CDuiFrame {
public:
    explicit CMainWnd(std::wstring installDir);
    // Waits for a running uninstall (the runner joins its monitor thread) before anything else.
    ~CMainWnd() override;

    void OnNotification(DuiLib::TNotifyUI& msg) override;

    // The runner's callback, on its monitor thread: hands the event to the window's thread while
    // the window exists.
    void PostWorkerEvent(int32_t code, double value, const wchar_t* text);

    // Read from "set.ini" in the install folder.
    std::wstring ReadSensorIniPath() const;

protected:
    void OnSkinLoaded() override;
    void OnControlClick(DuiLib::TNotifyUI& msg) override;
    LRESULT OnOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // WM_TIMER passes through here on its way to the kit, which runs the control timers (the
    // finish timer among them); the window handles none of its own.
    LRESULT OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnWorkerMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);

    DUI_DECLARE_NOTIFY_MAP();

private:
    void SetProductNameLabels();
    void OnMainTabSelected();
    void OnUninstallDone();
    // Step of the finish clean-up: the analytics settings file read when the skin was loaded.
    void RemoveSensorIni();
    void ShowFailure(const std::wstring& text);

    DuiLib::CControlUI* m_winCtn = nullptr;
    DuiLib::CControlUI* m_uninsBtn = nullptr;
    DuiLib::CControlUI* m_thinkBtn = nullptr;
    DuiLib::CControlUI* m_ventBtn = nullptr;
    DuiLib::CControlUI* m_finishBtn = nullptr;
    DuiLib::CControlUI* m_getNewestBtn = nullptr;
    DuiLib::CTabLayoutUI* m_mainTabLt = nullptr;
    DuiLib::CTabLayoutUI* m_titleTabLt = nullptr;
    DuiLib::CControlUI* m_titleGrpCtn = nullptr;
    DuiLib::CProgressUI* m_installPrg = nullptr;
    std::unique_ptr<UninstallWorker> m_worker;
    WorkerEventPoster m_eventPoster;  // holds each posted event until the window takes it
    DuiLib::CControlUI* m_sTitleLogo = nullptr;
    const std::wstring m_installDir;
    std::wstring m_sensorIniPath;
    // Set by the first failure event; the run's later events are ignored from then on.
    bool m_runFailed = false;
};
