// A window of the kit in a process of its own, for the paths that end the process.
// Usage: windowkit_probe <mode>. Exit codes: 0 the skin was built, 2 the window has no skin,
// 3 no window; the kit itself ends the process with 1 when the skin cannot be built.
// "show0" and "show1" show the packaged window on that page for eight seconds, for a look.
#include <windows.h>

#include <string>

#include "TarPackageReader.h"
#include "TestWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    const std::wstring mode = commandLine;
    DuiLib::CPaintManagerUI::SetInstance(instance);
    DuiLib::CPaintManagerUI::SetResourcePath(kit_test::DataFolder());
    DuiLib::CPaintManagerUI::SetSevenZipReader(&kit_test::TarPackageReader());
    DuiLib::CPaintManagerUI::UseSevenZipPackage(mode != L"nosevenzip");

    std::wstring skin = L"pkgWnd.xml";
    int kind = DuiLib::kResourcePackage;
    int resource = 132;
    if (mode == L"badskin") {
        skin = L"broken.xml";
        kind = DuiLib::kResourceFile;
    } else if (mode == L"missingskin") {
        skin = L"absent.xml";
        kind = DuiLib::kResourceFile;
    } else if (mode == L"missingpackageskin") {
        skin = L"absent.xml";
    } else if (mode == L"limitskin") {
        skin = L"limitWnd.xml";
    } else if (mode == L"overlimitskin") {
        skin = L"overWnd.xml";
    } else if (mode == L"badpackage") {
        resource = 134;
    } else if (mode == L"emptyresource") {
        resource = 133;
    }
    int exitCode = 3;
    {
        kit_test::TestWindow window(skin, kind, resource);
        if (window.Create(nullptr, L"Kit probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0) != nullptr) {
            exitCode = window.skinLoadedCount == 1 && window.GetPaintManager().GetRoot() != nullptr ? 0 : 2;
            if (exitCode == 0 && mode.rfind(L"show", 0) == 0) {
                DuiLib::CPaintManagerUI& pm = window.GetPaintManager();
                static_cast<DuiLib::CTabLayoutUI*>(window.FindControl(L"pages"))->SelectItem(mode == L"show1" ? 1 : 0);
                DuiLib::CPaintManagerUI::AddMultiLanguageString(1, L"Lumetra");
                window.onNotify = [&](DuiLib::TNotifyUI& msg) {
                    if (msg.sType == DuiLib::kNotifyTimer) {
                        window.Close(1);
                    }
                };
                pm.SetTimer(pm.GetRoot(), 1, 8000);
                window.CenterWindow();
                window.ShowModal();
            }
            DestroyWindow(window.GetHWND());
        }
    }
    DuiLib::CPaintManagerUI::Term();
    return exitCode;
}
