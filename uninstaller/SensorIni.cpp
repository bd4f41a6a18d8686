#include "SensorIni.h"

#include "DebugLog.h"

#include <windows.h>
#include <shlwapi.h>
#include <strsafe.h>

std::wstring ReadSensorIniPath(const std::wstring& installDir) {
    wchar_t setIni[MAX_PATH] = {};
    const bool separated = !installDir.empty() && (installDir.back() == L'\\' || installDir.back() == L'/');
    if (FAILED(StringCchPrintfW(setIni, MAX_PATH, separated ? L"%ls%ls" : L"%ls\\%ls", installDir.c_str(),
                                L"set.ini"))) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    GetPrivateProfileStringW(L"Install", L"TNSensorsAnalyticsIni", L"", path, MAX_PATH, setIni);
    return path;
}

void RemoveSensorIni(const std::wstring& sensorIniPath) {
    DeleteFileW(sensorIniPath.c_str());
    wchar_t folder[MAX_PATH] = {};
    // A cut path would name some other folder.
    if (FAILED(StringCchCopyW(folder, MAX_PATH, sensorIniPath.c_str()))) folder[0] = L'\0';
    // RemoveDirectoryW fails on the first folder that still holds something (or on none left).
    do {
        PathRemoveFileSpecW(folder);
    } while (RemoveDirectoryW(folder));
    CLEARVO_LOG(L"CMainWnd::RemoveSensorIni", __LINE__, L"Err:%d", static_cast<int>(GetLastError()));
}
