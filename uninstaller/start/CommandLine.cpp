/*
 * Turns a command line into an option map and, when the process's own line carries "-instdir",
 * points the global settings at that folder and reloads the payload names from its settings file.
 * ParseCommandLine splits the line with CommandLineToArgvW, GetCommandLineValue looks one key up,
 * and ApplyCommandLine runs both before Load.
 */
#include "CommandLine.h"

#include "UninstallSettings.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** elements) const { LocalFree(elements); }
};

}  // namespace

OptionMap ParseCommandLine(const wchar_t* text) {
    OptionMap options;
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreeDeleter> elements(CommandLineToArgvW(text, &count));
    if (!elements) return options;
    for (int i = 0; i < count; ++i) {
        const std::wstring element = elements.get()[i];
        const size_t equals = element.find(L'=');
        if (element.empty() || element[0] != L'-' || equals == std::wstring::npos) {
            options.emplace(element, std::wstring());
        } else {
            options.emplace(element.substr(0, equals), element.substr(equals + 1));
        }
    }
    return options;
}

std::wstring GetCommandLineValue(const OptionMap& options, const std::wstring& key) {
    const auto found = options.find(key);
    return found != options.end() ? found->second : std::wstring();
}

void ApplyCommandLine() {
    const OptionMap options = ParseCommandLine(GetCommandLineW());
    // The key alone decides: a bare "-instdir" or an "-instdir=" still replaces installDir, with
    // an empty folder.
    if (options.count(L"-instdir") == 0) return;
    g_settings.installDir = GetCommandLineValue(options, L"-instdir");
    g_settings.Load();
}
