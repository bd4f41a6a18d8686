#include "SensorIni.h"

#include "DebugLog.h"
#include "start/ProfileValue.h"

#include <windows.h>
#include <shlwapi.h>
#include <strsafe.h>

namespace {

// The source line that the removal's log line bears, fixed whatever this file's layout.
constexpr int kRemoveSensorIniLogLine = 587;

// The folder that holds `path`, or empty when the path names none that may be removed: no
// separator, a root, a drive, or an element that is not a folder's own name ("", ".", "..").
std::wstring ParentFolder(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {};
    std::wstring parent = path.substr(0, separator);
    const size_t elementStart = parent.find_last_of(L"\\/");
    const std::wstring element = elementStart == std::wstring::npos ? parent : parent.substr(elementStart + 1);
    if (element.empty() || element == L"." || element == L".." || element.find(L':') != std::wstring::npos ||
        PathIsRootW(parent.c_str())) {
        return {};
    }
    return parent;
}

}  // namespace

std::wstring ReadSensorIniPath(const std::wstring& installDir) {
    wchar_t setIni[MAX_PATH] = {};
    const bool separated = !installDir.empty() && (installDir.back() == L'\\' || installDir.back() == L'/');
    if (FAILED(StringCchPrintfW(setIni, MAX_PATH, separated ? L"%ls%ls" : L"%ls\\%ls", installDir.c_str(),
                                L"set.ini"))) {
        return {};
    }
    // Taken whole or not at all: a cut value would name some other file.
    return ReadProfileValue(L"Install", L"TNSensorsAnalyticsIni", L"", setIni).value_or(std::wstring());
}

void RemoveSensorIni(const std::wstring& sensorIniPath) {
    DeleteFileW(sensorIniPath.c_str());
    // RemoveDirectoryW fails on the first folder that still holds something. The walk goes no
    // further than the folders that the path itself names, so it never reaches a root.
    DWORD error = ERROR_PATH_NOT_FOUND;  // no folder left to try
    for (std::wstring folder = ParentFolder(sensorIniPath); !folder.empty(); folder = ParentFolder(folder)) {
        if (!RemoveDirectoryW(folder.c_str())) {
            error = GetLastError();
            break;
        }
    }
    CLEARVO_LOG(L"CMainWnd::RemoveSensorIni", kRemoveSensorIniLogLine, L"Err:%d", static_cast<int>(error));
}
