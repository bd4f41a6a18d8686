/*
 * Builds the test programs' folder paths from the running executable's own path.
 */
#include "TestPaths.h"

#include <windows.h>

namespace kit_test {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Keeps the text up to and including the last backslash.
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder;
}

std::wstring DataFolder() {
    return ProgramFolder() + L"windowkit_data\\";
}

}  // namespace kit_test
