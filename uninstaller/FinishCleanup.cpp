#include "FinishCleanup.h"

#include "RegOperator.h"
#include "SensorIni.h"

#include <windows.h>
#include <strsafe.h>

void RemoveLeftovers(const std::wstring& installDir, const std::wstring& sensorIniPath) {
    // Fixed names: they do not follow the payload names of the settings file.
    DeleteFileW((installDir + L"\\inst.ep").c_str());
    DeleteFileW((installDir + L"\\unins.ep").c_str());
    RemoveSensorIni(sensorIniPath);
    RemoveProductKey();
}

bool RemoveProductKey() {
    wchar_t keyPath[Utils::RegOperator::kKeyPathCapacity] = {};
    StringCchCopyW(keyPath, Utils::RegOperator::kKeyPathCapacity, L"Software\\TarnelSoft\\lumetra");
    return Utils::RegOperator::RegDelnodeRecurse(HKEY_CURRENT_USER, keyPath);
}
