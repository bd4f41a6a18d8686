/*
 * Loads the payload names from the install folder's clearvo.ini, in its [UnInstall] section.
 */
#include "UninstallSettings.h"

#include <windows.h>
#include <shlwapi.h>

UninstallSettings g_settings;

namespace {

std::wstring ReadProfileText(const wchar_t* key, const wchar_t* fallback, const std::wstring& file) {
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L"UnInstall", key, fallback, value, MAX_PATH, file.c_str());
    return value;
}

}  // namespace

void UninstallSettings::Load() {
    const std::wstring file = installDir + L"\\clearvo.ini";
    // Without the file, both names keep their earlier values. Each value read is cut to MAX_PATH-1
    // characters.
    if (!PathFileExistsW(file.c_str())) return;
    uninstallName = ReadProfileText(L"UninstallName", L"clearvo.ep", file);
    installName = ReadProfileText(L"InstallName", L"inst.ep", file);
}
