#pragma once
#include <string>

// The process-wide settings: the entry's command line, the install folder and the file names of
// the two payloads, read from "clearvo.ini" in the install folder.
struct UninstallSettings {
    std::wstring commandLine;
    std::wstring installDir;
    std::wstring uninstallName = L"clearvo.ep";
    std::wstring installName = L"inst.ep";

    // Reads both names from the install folder's settings file; without the file they stay.
    void Load();
};

extern UninstallSettings g_settings;
