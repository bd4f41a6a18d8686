// Clearvo: a first start relaunches a copy from the work folder; the copy runs the uninstall.
#include "CommandLine.h"
#include "DllSearchPath.h"
#include "ModulePath.h"
#include "Relaunch.h"
#include "UninstallSettings.h"
#include "WindowedRun.h"

#include <windows.h>

namespace {

LONG WINAPI LeaveToSystem(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    SetUnhandledExceptionFilter(&LeaveToSystem);
    HardenDllSearchPath();
    g_settings.commandLine = commandLine != nullptr ? commandLine : L"";
    ApplyCommandLine();

    const std::wstring installDir = g_settings.installDir;
    if (installDir.empty()) {
        g_settings.installDir = RemoveFileSpec(GetProgramPath());
        g_settings.Load();
        RelaunchFromTempFolder();
        return 0;
    }
    return RunWindowed(instance, installDir);
}
