/*
 * Runs the uninstaller's main window. Once the skin is loaded it looks up its controls, names the
 * product in the title labels and creates the uninstall worker, whose callback only forwards
 * events through the poster. A click on the uninstall button starts the worker unless the
 * product's process is found running. The worker's events come back to the window thread as
 * WM_WORKER_EVENT: they move the progress bar, stop the run on the first failure, or on completion
 * start the finish timer and the clean-up steps. Selecting a page of the main tab then changes the
 * title area and the background to match.
 */
#include "MainWnd.h"

#include "MessageBoxWnd.h"
#include "win32/WindowDC.h"
#include "windowed/FinishCleanup.h"
#include "windowed/ProcessSearch.h"
#include "windowed/SensorIni.h"
#include "windowkit/LabelUI.h"
#include "windowkit/ProgressUI.h"
#include "windowkit/RenderEngine.h"
#include "windowkit/TabLayoutUI.h"
#include "worker/WorkerEvent.h"
#include "workfolder/WorkCopyPaths.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <utility>

namespace {

// Shown in the four title labels and registered as the kit's multi-language string with id 1.
constexpr wchar_t kProductName[] = L"Lumetra";
// Set on the root control when the uninstall is done and killed on its first tick, so it fires
// once, 1000 ms later.
constexpr UINT kFinishTimerId = 1;
constexpr UINT kFinishDelayMs = 1000;
constexpr UINT kIconId = 133;
// Page indices of mainTabLt. They are also the indices into the background table in
// OnMainTabSelected.
constexpr int kPageConfirm = 0;
constexpr int kPageProgress = 1;
constexpr int kPageFinish = 2;

// The same package resource, 132, as the shipped message box, with an empty skin folder and
// mainWnd.xml as the skin file.
const DuiLib::FrameDescription kMainFrame{DuiLib::kResourcePackage, 132, L"", L"mainWnd.xml", L"mainWnd"};

// Gives null both when no control has the name and when the control is not of the requested type.
template <typename Control>
Control* Find(DuiLib::CPaintManagerUI& manager, const wchar_t* name) {
    return dynamic_cast<Control*>(manager.FindControl(name));
}

}  // namespace

// Routes click notifications to OnControlClick. Other notifications reach OnNotification.
DUI_BEGIN_NOTIFY_MAP(CMainWnd, DuiLib::WindowImplBase)
DUI_NOTIFY(DuiLib::kNotifyClick, &CMainWnd::OnControlClick)
DUI_END_NOTIFY_MAP(CMainWnd, DuiLib::WindowImplBase)

CMainWnd::CMainWnd(std::wstring installDir) : CDuiFrame(kMainFrame), m_installDir(std::move(installDir)) {}

CMainWnd::~CMainWnd() {
    // The runner's callback captures this object: its monitor thread must be gone first.
    m_worker.reset();
}

void CMainWnd::OnSkinLoaded() {
    CDuiFrame::OnSkinLoaded();
    // The caption and maximize box come off, and the clip flags keep children and siblings from
    // painting over each other.
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    const LONG_PTR frame = WS_CAPTION | WS_MAXIMIZEBOX;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~frame) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_TOPMOST));
    SetIcon(kIconId);

    // Each pointer stays null when the skin lacks the control, so every later use checks it first.
    m_winCtn = m_pm.FindControl(L"winCtn");
    m_uninsBtn = m_pm.FindControl(L"uninsBtn");
    m_thinkBtn = m_pm.FindControl(L"thinkBtn");
    m_ventBtn = m_pm.FindControl(L"ventBtn");
    m_mainTabLt = Find<DuiLib::CTabLayoutUI>(m_pm, L"mainTabLt");
    m_titleTabLt = Find<DuiLib::CTabLayoutUI>(m_pm, L"titleTabLt");
    m_titleGrpCtn = m_pm.FindControl(L"titleGrpCtn");
    m_finishBtn = m_pm.FindControl(L"finishBtn");
    m_getNewestBtn = m_pm.FindControl(L"getNewestBtn");
    m_installPrg = Find<DuiLib::CProgressUI>(m_pm, L"installPrg");
    m_sTitleLogo = m_pm.FindControl(L"sTitleLogo");
    SetProductNameLabels();

    // Read once here and kept, so the finish clean-up removes the file at the path as it was read
    // now.
    m_sensorIniPath = ReadSensorIniPath();
    // The worker is only created here; it runs once the uninstall button is clicked.
    m_worker = std::make_unique<UninstallWorker>(
        [this](int32_t code, double value, const wchar_t* text) { PostWorkerEvent(code, value, text); },
        GetWorkerCopyPath().c_str(), m_installDir.c_str());
    DuiLib::CPaintManagerUI::AddMultiLanguageString(1, kProductName);
}

// Labels that carry the product name are sized to it in their own font.
void CMainWnd::SetProductNameLabels() {
    // One window DC serves the measurement of every label.
    const win32::WindowDC dc(m_hWnd);
    for (const wchar_t* name : {L"softNameLbl", L"sTitleLbl", L"bTitleLbl1", L"bTitleLbl2"}) {
        auto* label = Find<DuiLib::CLabelUI>(m_pm, name);
        // A label missing from the skin is skipped, not an error.
        if (label == nullptr) continue;
        const SIZE extent =
            DuiLib::CRenderEngine::MeasureText(dc.Get(), &m_pm, kProductName, label->GetFont(), label->GetTextStyle());
        // The fixed width is the text's measured width, so the label is exactly as wide as the
        // product name in its own font and style.
        label->SetFixedWidth(extent.cx);
        label->SetText(kProductName);
    }
}

void CMainWnd::OnControlClick(DuiLib::TNotifyUI& msg) {
    DuiLib::CControlUI* sender = msg.pSender;
    if (sender == nullptr) {
        WindowImplBase::OnControlClick(msg);
    } else if (sender == m_uninsBtn) {
        // The progress page is selected before the process check, so a blocked run still shows it
        // behind the message box.
        if (m_mainTabLt != nullptr) m_mainTabLt->SelectItem(kPageProgress);
        // A nonzero id means the process was found. The box is shown and the window closes without
        // starting the worker.
        if (FindProcessIdByName(L"lumetra.exe") != 0) {
            ShowMessageBox(m_hWnd, kShippedMessageBoxFrame, L"卸载程序检测到Lumetra\r\n正在运行，请退出程序后重试");
            Close(1);
        } else if (m_worker) {
            m_worker->Start();
        }
    } else if (sender == m_thinkBtn || sender == m_ventBtn || sender == m_finishBtn) {
        Close(1);
    } else if (sender == m_getNewestBtn) {
        // The window is hidden first, the installer copy is launched maximized, and then the
        // window closes.
        ShowWindow(false);
        // GetInstallerCopyPath fills this buffer of kCopyPathCapacity characters.
        wchar_t installer[kCopyPathCapacity];
        GetInstallerCopyPath(installer);
        ShellExecuteW(nullptr, L"open", installer, L"", nullptr, SW_SHOWMAXIMIZED);
        Close(1);
    } else if (sender->GetName() == L"closebtn") {
        Close(1);
    } else {
        WindowImplBase::OnControlClick(msg);
    }
}

void CMainWnd::OnNotification(DuiLib::TNotifyUI& msg) {
    // Only the main tab's selection changes matter. The title tab's own selection events pass
    // straight through to NotifyPump.
    if (msg.sType == DuiLib::kNotifyTabSelect && msg.pSender != nullptr &&
        msg.pSender == static_cast<DuiLib::CControlUI*>(m_mainTabLt)) {
        OnMainTabSelected();
    } else if (msg.sType == DuiLib::kNotifyTimer && msg.pSender != nullptr && msg.pSender == m_pm.GetRoot() &&
               msg.wParam == kFinishTimerId) {
        if (m_mainTabLt != nullptr) m_mainTabLt->SelectItem(kPageFinish);
        m_pm.KillTimer(m_pm.GetRoot(), kFinishTimerId);
    }
    // Runs for every notification, so the notify map still delivers clicks.
    NotifyPump(msg);
}

// m_mainTabLt is used unchecked, which holds because this is only called when the sender equals it
// and is non-null.
void CMainWnd::OnMainTabSelected() {
    const int page = m_mainTabLt->GetCurSel();
    // The title group hides only on the progress page. The title tab shows item 0 on the confirm
    // page and item 1 on the other two.
    if (m_titleGrpCtn != nullptr) m_titleGrpCtn->SetVisible(page != kPageProgress);
    if (m_titleTabLt != nullptr) m_titleTabLt->SelectItem(page != kPageConfirm ? 1 : 0);
    if (m_winCtn != nullptr) {
        static const wchar_t* const kBackgrounds[] = {L"res\\mainWnd\\bg1.png", L"res\\mainWnd\\bg2.png",
                                                      L"res\\mainWnd\\bg3.png"};
        // The page picks its image, for example page 1 gives bg2.png. The range check keeps any
        // other index out of the table.
        if (page >= kPageConfirm && page <= kPageFinish) m_winCtn->SetBkImage(kBackgrounds[page]);
        m_winCtn->Invalidate();
    }
    if (m_sTitleLogo != nullptr) m_sTitleLogo->SetVisible(page == kPageConfirm);
}

LRESULT CMainWnd::OnOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (uMsg == WM_TIMER) OnTimer(uMsg, wParam, lParam, handled);
    if (uMsg == WM_WORKER_EVENT) OnWorkerMessage(uMsg, wParam, lParam, handled);
    // Both go on to the kit as well: its control timers, the finish timer among them, live on
    // WM_TIMER.
    return WindowImplBase::OnOtherMessage(uMsg, wParam, lParam, handled);
}

LRESULT CMainWnd::OnTimer(UINT, WPARAM, LPARAM, bool&) { return 0; }

void CMainWnd::PostWorkerEvent(int32_t code, double value, const wchar_t* text) {
    m_eventPoster.Post(m_hWnd, code, value, text);
}

LRESULT CMainWnd::OnWorkerMessage(UINT, WPARAM, LPARAM lParam, bool&) {
    // Only a record that the poster still holds: anyone may post this message.
    const std::unique_ptr<WorkerEvent> event = m_eventPoster.Take(lParam);
    // The failure box runs a message loop that handles the next events: without this, every
    // further failure would open one more box inside the last.
    if (!event || m_runFailed) return 0;
    // For example, the worker's value goes through ProgressPercent before it reaches the bar.
    switch (event->code) {
    case kEventProgress:
        if (m_installPrg != nullptr) m_installPrg->SetValue(ProgressPercent(event->value));
        break;
    case kEventDone:
        OnUninstallDone();
        break;
    case kEventWorkerError:
    case kEventRunnerFailed:
        // Set before the box opens, because the box's message loop delivers later events that must
        // find the flag already set.
        m_runFailed = true;
        ShowFailure(event->text);
        break;
    default:
        break;
    }
    return 0;
}

void CMainWnd::ShowFailure(const std::wstring& text) {
    // The box is modal, and the window closes after it whatever the user clicked.
    ShowMessageBox(m_hWnd, kShippedMessageBoxFrame, text.c_str());
    Close(1);
}

void CMainWnd::OnUninstallDone() {
    const wchar_t* const kDoneBar = L"res\\mainWnd\\installPrg3.png";
    // The image path is joined to the kit's resource path and checked on disk. When the file is
    // absent, the bar keeps its skin image.
    const std::wstring doneBarFile = DuiLib::CPaintManagerUI::GetResourcePath() + kDoneBar;
    if (m_installPrg != nullptr && PathFileExistsW(doneBarFile.c_str())) {
        m_installPrg->SetForeImage(kDoneBar);
        m_installPrg->Invalidate();
    }
    // The finish page follows on the first tick, never sooner.
    m_pm.SetTimer(m_pm.GetRoot(), kFinishTimerId, kFinishDelayMs);
    // Each step whatever became of the one before.
    RemoveInstallMarkers(m_installDir);
    RemoveSensorIni();
    RemoveProductKey();
}

// The leading :: calls the free function, which this member of the same name would otherwise hide.
std::wstring CMainWnd::ReadSensorIniPath() const { return ::ReadSensorIniPath(m_installDir); }

void CMainWnd::RemoveSensorIni() { ::RemoveSensorIni(m_sensorIniPath); }
