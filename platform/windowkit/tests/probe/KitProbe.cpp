// A window of the kit in a process of its own, for the paths that end the process.
// Usage: windowkit_probe <mode>. Exit codes: 0 the skin was built, 2 the window has no skin,
// 3 no window; the kit itself ends the process with 1 when the skin cannot be built.
#include <windows.h>

#include <string>

#include "TestWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    const std::wstring mode = commandLine;
    DuiLib::CPaintManagerUI::SetInstance(instance);
    DuiLib::CPaintManagerUI::SetResourcePath(kit_test::DataFolder());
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
            DestroyWindow(window.GetHWND());
        }
    }
    DuiLib::CPaintManagerUI::Term();
    return exitCode;
}
