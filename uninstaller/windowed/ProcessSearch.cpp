/*
 * Finds a running process by its executable name through a Toolhelp snapshot, walking the entries
 * in order and returning the first exact match's id.
 */
#include "ProcessSearch.h"

#include "win32/UniqueHandle.h"

#include <tlhelp32.h>

DWORD FindProcessIdByName(const wchar_t* exeName) {
    const win32::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (lstrcmpW(entry.szExeFile, exeName) == 0) return entry.th32ProcessID;
        // Set again before each Process32NextW call, which reads this size field.
        entry.dwSize = sizeof(entry);
    }
    return 0;
}
