#include "WindowedRun.h"

#include "InstanceMutex.h"
#include "MainWnd.h"
#include "SevenZipKitReader.h"
#include "WndShadow.h"
#include "windowkit/PaintManagerUI.h"

namespace {

constexpr wchar_t kWindowTitle[] = L"Lumetra 卸载";
// The skin then takes off the frame.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

}  // namespace

int RunWindowed(HINSTANCE instance, const std::wstring& installDir) {
    InstanceMutex lock(L"UnInstaller_lumetra");
    lock.TryLock();
    if (lock.Handle() == nullptr) return -1;

    DuiLib::CPaintManagerUI::SetInstance(instance);
    UseSevenZipSkinPackage();
    CWndShadow::RegisterShadowClass(instance);
    {
        // Destroyed only after its window is gone: the shadow hooks the window until then.
        CMainWnd window(installDir);
        window.Create(nullptr, kWindowTitle, kWindowStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr);
        window.CenterWindow();
        window.ShowModal();
    }
    DuiLib::CPaintManagerUI::Term();
    lock.Release();
    return 0;
}
