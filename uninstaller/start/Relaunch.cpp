#include "Relaunch.h"

#include "ModulePath.h"
#include "UninstallSettings.h"
#include "win32/NoFollowRemoval.h"
#include "workfolder/RemovalBound.h"
#include "workfolder/WorkCopyPaths.h"
#include "workfolder/WorkFolderSecurity.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

namespace {

constexpr wchar_t kWorkFolderName[] = L"~TarnelTemp.92482B06FB471E17";
constexpr wchar_t kWorkerCopyName[] = L"lumetra_clearvo_worker";
constexpr wchar_t kInstallerCopyName[] = L"lumetra_inst";
constexpr wchar_t kProgramCopyName[] = L"lumetra_un_asa";
constexpr wchar_t kCopyExtension[] = L".exe";

// The drive and folder of a path, ending in its last separator.
std::wstring FolderPart(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring CopyPath(const std::wstring& workFolder, const wchar_t* name) {
    return workFolder + name + kCopyExtension;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void StartProgramCopy(const std::wstring& copyPath, const std::wstring& parameters, const std::wstring& workFolder) {
    ShellExecuteW(nullptr, L"open", copyPath.c_str(), parameters.c_str(), workFolder.c_str(), SW_SHOWNORMAL);
}

}  // namespace

bool CopyWhole(const std::wstring& from, const std::wstring& to) {
    if (CopyFileW(from.c_str(), to.c_str(), TRUE)) return true;
    // Never deleted through the name: under Wine that deletes the file a link there leads to.
    win32::RemovalBound bound = WorkFolderRemovalBound();
    win32::RemoveWithoutFollowingLinks(to, bound);
    return false;
}

bool GetTempWorkFolder(WorkFolder& folder) {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return true;
    const std::wstring base = std::wstring(temp, length) + kWorkFolderName;
    // The windowed run finds the copies through paths of kCopyPathCapacity characters: they must
    // fit there under whichever name is made.
    const std::wstring longestCopy =
        base + L"." + std::to_wstring(kWorkFolderSuffixes) + L"\\" + kWorkerCopyName + kCopyExtension;
    if (longestCopy.size() >= kCopyPathCapacity) return true;
    WorkFolderSecurity security;
    WorkFolder made = MakeWorkFolder(base, security);
    if (made.path.empty()) return true;
    folder = std::move(made);
    return false;
}

std::wstring GetWorkerPayloadPath() { return FolderPart(GetProgramPath()) + g_settings.uninstallName; }

std::wstring GetInstallerPayloadPath() { return FolderPart(GetProgramPath()) + g_settings.installName; }

std::wstring BuildRelaunchParameters(const std::wstring& installDir, const std::wstring& commandLine) {
    // A backslash right before a closing quote would escape it in the split.
    const wchar_t* closing = !installDir.empty() && installDir.back() == L'\\' ? L"\\\" " : L"\" ";
    return L"-instdir=\"" + installDir + closing + commandLine;
}

bool RelaunchFromTempFolder() {
    // Held until the copy has been started. Without it nothing is copied: any other folder (the
    // current directory, for one) may be one whose rights let others change what the elevated
    // copy then runs.
    WorkFolder folder;
    if (GetTempWorkFolder(folder)) return false;
    const std::wstring& workFolder = folder.path;
    const std::wstring workerCopy = CopyPath(workFolder, kWorkerCopyName);
    const std::wstring installerCopy = CopyPath(workFolder, kInstallerCopyName);
    CopyWhole(GetInstallerPayloadPath(), installerCopy);

    const std::wstring programPath = GetProgramPath();
    const std::wstring programCopy = CopyPath(workFolder, kProgramCopyName);
    if (CopyWhole(GetWorkerPayloadPath(), workerCopy)) {
        if (!CopyWhole(programPath, programCopy)) return true;
        StartProgramCopy(programCopy, BuildRelaunchParameters(RemoveFileSpec(programPath), g_settings.commandLine),
                         workFolder);
        return true;
    }

    if (MessageBoxW(nullptr, L"没有找到卸载程序", L"温馨提示", MB_OKCANCEL) != IDOK) std::exit(-1);
    // The copy's run starts whatever worker copy stands beside it: one that could not be
    // refreshed is never started, so without a fresh one the run fails rather than reports an
    // old worker's uninstall as this one.
    if (Exists(workerCopy)) return true;
    if (!CopyWhole(programPath, programCopy)) return true;
    StartProgramCopy(programCopy, L"-instdir=\"Test\"", workFolder);
    return true;
}
