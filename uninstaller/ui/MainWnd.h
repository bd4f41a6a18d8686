#pragma once
// Clearvo's main window: confirm, progress and finish pages over the uninstall worker runner.
#include <windows.h>

#include <memory>
#include <string>

#include "DuiFrame.h"
#include "UninstallWorker.h"
#include "WorkerEventPoster.h"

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

    // Read from "set.ini" in the install folder.
    std::wstring ReadSensorIniPath() const;
    void RemoveSensorIni();

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnSkinLoaded() override;
    void OnControlClick(DuiLib::TNotifyUI& msg) override;
    LRESULT OnOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnWorkerMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled);

    DUI_DECLARE_NOTIFY_MAP();

private:
    void SetProductNameLabels();
    void OnMainTabSelected();
    void OnUninstallDone();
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
    WorkerEventPoster m_eventPoster;  // the runner's callback posts through it
    DuiLib::CControlUI* m_sTitleLogo = nullptr;
    const std::wstring m_installDir;
    std::wstring m_sensorIniPath;
    // Set by the first failure event; the run's later events are ignored from then on.
    bool m_runFailed = false;
};
