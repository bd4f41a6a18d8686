// With the temporary folder given as the first argument: makes the work folder there as a first
// start does (GetTempWorkFolder) and prints how long that took and which folder it made; given a
// program as well (Clearvo.exe with its payloads beside it), times that program's whole first
// start instead, to its exit. Whatever the folder's name already holds there
// (first_start_bound.sh makes the big cases) must cost a bounded time. Ends with 1 when no folder
// was made or the program could not be started.
#include "start/Relaunch.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr DWORD kFirstStartTimeoutMs = 60000;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int TimeWorkFolder() {
    WorkFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const bool failed = GetTempWorkFolder(folder);
    const double ms = MillisecondsSince(start);
    std::wprintf(L"GetTempWorkFolder: %.0f ms, %ls\n", ms, failed ? L"no folder made" : folder.path.c_str());
    return failed ? 1 : 0;
}

int TimeFirstStart(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::fwprintf(stderr, L"cannot start %ls\n", program.c_str());
        return 1;
    }
    const win32::UniqueHandle process(started.hProcess);
    const win32::UniqueHandle thread(started.hThread);
    if (WaitForSingleObject(process.Get(), kFirstStartTimeoutMs) != WAIT_OBJECT_0) {
        std::wprintf(L"first start: still running after %lu ms (its message box?)\n", kFirstStartTimeoutMs);
        return 1;
    }
    const double ms = MillisecondsSince(start);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.Get(), &exitCode);
    std::wprintf(L"first start: %.0f ms, exit code %ld\n", ms, static_cast<long>(exitCode));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3) {
        std::fwprintf(stderr, L"usage: clearvo_work_folder_bench <temporary folder> [<program>]\n");
        return 2;
    }
    SetEnvironmentVariableW(L"TMP", argv[1]);
    SetEnvironmentVariableW(L"TEMP", argv[1]);
    return argc == 3 ? TimeFirstStart(argv[2]) : TimeWorkFolder();
}
