// Clearvo: a first start relaunches a copy from the work folder; the copy runs the uninstall.
#include "WindowedRun.h"
#include "start/CommandLine.h"
#include "start/DllSearchPath.h"
#include "start/ModulePath.h"
#include "start/Relaunch.h"
#include "start/UninstallSettings.h"

#include <windows.h>

namespace {

LONG WINAPI LeaveToSystem(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    SetUnhandledExceptionFilter(&LeaveToSystem);
    // Before anything that may load a DLL by name. The program imports only KnownDLLs, but later
    // loads search the program's folder, which for the elevated copy is a work folder its user can
    // write to: the account checks' DLLs, and those the system loads for the window kit's windows
    // (themes, fonts, input methods, the common controls). Only loads after this call are held
    // to the system folder.
    HardenDllSearchPath();
    g_settings.commandLine = commandLine != nullptr ? commandLine : L"";
    ApplyCommandLine();

    const std::wstring installDir = g_settings.installDir;
    if (installDir.empty()) {
        g_settings.installDir = RemoveFileSpec(GetProgramPath());
        g_settings.Load();
        return RelaunchFromTempFolder() ? 0 : ReportNoWorkFolder(instance);
    }
    return RunWindowed(instance, installDir);
}
