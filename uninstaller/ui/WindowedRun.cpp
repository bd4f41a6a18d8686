#include "WindowedRun.h"

#include "MainWnd.h"
#include "MessageBoxWnd.h"
#include "SevenZipKitReader.h"
#include "WndShadow.h"
#include "windowed/InstanceMutex.h"
#include "windowkit/PaintManagerUI.h"

namespace {

constexpr wchar_t kWindowTitle[] = L"Lumetra 卸载";
// The skin then takes off the frame.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr wchar_t kNoWorkFolderText[] = L"无法创建卸载程序的工作目录\r\n请检查临时文件夹后重试";

// The window kit with the program's skin package, for the windows made while it lives.
class WindowKit {
public:
    explicit WindowKit(HINSTANCE instance) {
        DuiLib::CPaintManagerUI::SetInstance(instance);
        UseSevenZipSkinPackage();
        CWndShadow::RegisterShadowClass(instance);
    }
    ~WindowKit() { DuiLib::CPaintManagerUI::Term(); }
    WindowKit(const WindowKit&) = delete;
    WindowKit& operator=(const WindowKit&) = delete;
};

}  // namespace

int RunWindowed(HINSTANCE instance, const std::wstring& installDir) {
    InstanceMutex lock(L"UnInstaller_lumetra");
    lock.TryLock();
    if (lock.Handle() == nullptr) return -1;

    {
        const WindowKit kit(instance);
        // Destroyed only after its window is gone: the shadow hooks the window until then.
        CMainWnd window(installDir);
        window.Create(nullptr, kWindowTitle, kWindowStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr);
        window.CenterWindow();
        window.ShowModal();
    }
    lock.Release();
    return 0;
}

int ReportNoWorkFolder(HINSTANCE instance) {
    const WindowKit kit(instance);
    ShowMessageBox(nullptr, kShippedMessageBoxFrame, kNoWorkFolderText);
    return -1;
}
