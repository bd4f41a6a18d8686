/*
 * Sets up the first start's relaunch. It finds or creates a work folder under the temp path and
 * copies the installer payload, the worker payload and this program there. It then starts the
 * program copy with the install folder it came from. The payload names come from g_settings, so
 * its Load should run before this.
 */
#include "Relaunch.h"

#include "ModulePath.h"
#include "UninstallSettings.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdlib>

namespace {

constexpr wchar_t kWorkFolderName[] = L"~TarnelTemp.92482B06FB471E17\\";
constexpr wchar_t kWorkerCopyName[] = L"lumetra_clearvo_worker";
constexpr wchar_t kInstallerCopyName[] = L"lumetra_inst";
constexpr wchar_t kProgramCopyName[] = L"lumetra_un_asa";
constexpr wchar_t kCopyExtension[] = L".exe";

// The drive and folder of a path, ending in its last separator.
std::wstring FolderPart(const std::wstring& path) {
    // For example, "C:\App\clearvo.exe" gives "C:\App\", and a bare "clearvo.exe" gives an empty
    // string.
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Without a work folder the copies land under their bare names in the current directory.
std::wstring CopyPath(const std::wstring& workFolder, const wchar_t* name) {
    return workFolder + name + kCopyExtension;
}

std::wstring WorkFolder() {
    std::wstring folder;
    GetTempWorkFolder(folder);
    return folder;
}

void StartProgramCopy(const std::wstring& copyPath, const std::wstring& parameters, const std::wstring& workFolder) {
    ShellExecuteW(nullptr, L"open", copyPath.c_str(), parameters.c_str(),
                  workFolder.empty() ? nullptr : workFolder.c_str(), SW_SHOWNORMAL);
}

}  // namespace

bool GetTempWorkFolder(std::wstring& folder) {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // The result is inverted: true means no folder, and then `folder` is left untouched. A temp
    // path longer than MAX_PATH counts as a failure too.
    if (length == 0 || length > MAX_PATH) return true;
    // GetTempPathW ends its result with a backslash, and the folder name ends with one too, so the
    // result can be joined to a file name directly.
    const std::wstring path = std::wstring(temp, length) + kWorkFolderName;
    if (!PathFileExistsW(path.c_str()) && !CreateDirectoryW(path.c_str(), nullptr)) return true;
    folder = path;
    return false;
}

std::wstring GetWorkerPayloadPath() { return FolderPart(GetProgramPath()) + g_settings.uninstallName; }

std::wstring GetInstallerPayloadPath() { return FolderPart(GetProgramPath()) + g_settings.installName; }

std::wstring BuildRelaunchParameters(const std::wstring& installDir, const std::wstring& commandLine) {
    // A backslash right before a closing quote would escape it in the split.
    const wchar_t* closing = !installDir.empty() && installDir.back() == L'\\' ? L"\\\" " : L"\" ";
    return L"-instdir=\"" + installDir + closing + commandLine;
}

void RelaunchFromTempFolder() {
    const std::wstring workFolder = WorkFolder();
    const std::wstring workerCopy = CopyPath(workFolder, kWorkerCopyName);
    const std::wstring installerCopy = CopyPath(workFolder, kInstallerCopyName);
    // The installer copy is attempted first, and its result is ignored.
    CopyFileW(GetInstallerPayloadPath().c_str(), installerCopy.c_str(), FALSE);

    const std::wstring programPath = GetProgramPath();
    const std::wstring programCopy = CopyPath(workFolder, kProgramCopyName);
    // Only a copied worker payload leads to a relaunch that passes this program's folder and the
    // original command line.
    if (CopyFileW(GetWorkerPayloadPath().c_str(), workerCopy.c_str(), FALSE)) {
        if (!CopyFileW(programPath.c_str(), programCopy.c_str(), FALSE)) return;
        StartProgramCopy(programCopy, BuildRelaunchParameters(RemoveFileSpec(programPath), g_settings.commandLine),
                         workFolder);
        return;
    }

    // With no worker payload, Cancel ends the process with -1. OK starts the program copy with the
    // fixed install folder "Test".
    if (MessageBoxW(nullptr, L"没有找到卸载程序", L"温馨提示", MB_OKCANCEL) != IDOK) std::exit(-1);
    if (!CopyFileW(programPath.c_str(), programCopy.c_str(), FALSE)) return;
    StartProgramCopy(programCopy, L"-instdir=\"Test\"", workFolder);
}
