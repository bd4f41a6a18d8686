#include "UninstallSettings.h"

#include "ProfileValue.h"

#include <windows.h>
#include <shlwapi.h>

UninstallSettings g_settings;

namespace {

// A value too long to be read whole becomes an empty name, which names the program's folder and
// so no payload file: a cut name could name another file, and that file would be run.
std::wstring ReadPayloadName(const wchar_t* key, const wchar_t* fallback, const std::wstring& file) {
    return ReadProfileValue(L"UnInstall", key, fallback, file).value_or(std::wstring());
}

}  // namespace

void UninstallSettings::Load() {
    const std::wstring file = installDir + L"\\clearvo.ini";
    if (!PathFileExistsW(file.c_str())) return;
    uninstallName = ReadPayloadName(L"UninstallName", L"clearvo.ep", file);
    installName = ReadPayloadName(L"InstallName", L"inst.ep", file);
}
