// Makes the work folder under the temporary folder given as the argument, as a first start does
// (GetTempWorkFolder), and prints how long that took and which folder it made. Whatever the
// folder's name already holds there (first_start_bound.sh makes the big cases) must cost a
// bounded time. Ends with 1 when no folder was made.
#include "Relaunch.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: clearvo_work_folder_bench <temporary folder>\n");
        return 2;
    }
    SetEnvironmentVariableW(L"TMP", argv[1]);
    SetEnvironmentVariableW(L"TEMP", argv[1]);
    WorkFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const bool failed = GetTempWorkFolder(folder);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::wprintf(L"GetTempWorkFolder: %.0f ms, %ls\n", ms, failed ? L"no folder made" : folder.path.c_str());
    return failed ? 1 : 0;
}
