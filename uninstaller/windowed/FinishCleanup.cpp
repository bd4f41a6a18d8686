#include "FinishCleanup.h"

#include "RegOperator.h"

#include <windows.h>
#include <strsafe.h>

void RemoveInstallMarkers(const std::wstring& installDir) {
    // Fixed names: they do not follow the payload names of the settings file.
    DeleteFileW((installDir + L"\\inst.ep").c_str());
    DeleteFileW((installDir + L"\\unins.ep").c_str());
}

bool RemoveProductKey() {
    wchar_t keyPath[Utils::RegOperator::kKeyPathCapacity] = {};
    StringCchCopyW(keyPath, Utils::RegOperator::kKeyPathCapacity, L"Software\\TarnelSoft\\lumetra");
    return Utils::RegOperator::RegDelnodeRecurse(HKEY_CURRENT_USER, keyPath);
}
