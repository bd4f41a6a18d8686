// Starts programs as a program under test does.
//   testing_spawn_peer <command line>...   starts each in turn and waits for it to end; a command
//                                           line that begins with '+' is started and left running
//   testing_spawn_peer hold <event name>    waits until the named event is set (at most a minute)
// Ends with 0 when every start succeeded and every waited-for program ended.
#include "testing/ChildRun.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kLimitMs = 60000;

bool StartAndLeave(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    commandLine.push_back(L'\0');
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        return false;
    }
    const win32::UniqueHandle process(info.hProcess);
    const win32::UniqueHandle thread(info.hThread);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"hold") {
        const win32::UniqueHandle event(OpenEventW(SYNCHRONIZE, FALSE, argv[2]));
        return event && WaitForSingleObject(event.Get(), kLimitMs) == WAIT_OBJECT_0 ? 0 : 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::wstring commandLine = argv[i];
        if (!commandLine.empty() && commandLine[0] == L'+') {
            if (!StartAndLeave(commandLine.substr(1))) return 3;
            continue;
        }
        testing_support::ChildRun child(commandLine);
        if (!child.Started() || !child.Wait(kLimitMs)) return 4;
    }
    return 0;
}
