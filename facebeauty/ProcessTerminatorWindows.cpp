#include "ProcessTerminator.h"

#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>

namespace process_terminator {

Result TerminateFirstProcessNamed(const std::string& executableName, std::chrono::milliseconds waitForEnd) {
    const std::wstring wanted = win32::WideFromUtf8(executableName);
    DWORD processId = 0;
    {
        const win32::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot) {
            return {};
        }
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
            if (std::wcscmp(entry.szExeFile, wanted.c_str()) == 0) {
                processId = entry.th32ProcessID;
                break;
            }
        }
    }  // the snapshot is closed before the process is opened
    if (processId == 0) {
        return {};
    }
    // Waiting for the end needs the right to synchronise with the process besides the right
    // to terminate it.
    const win32::UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process) {
        return {Outcome::OpenFailed, GetLastError()};
    }
    if (!TerminateProcess(process.Get(), 0)) {
        return {Outcome::KillFailed, GetLastError()};
    }
    WaitForSingleObject(process.Get(), static_cast<DWORD>(waitForEnd.count()));
    return {Outcome::Terminated, 0};
}

}  // namespace process_terminator
