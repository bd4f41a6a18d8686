/*
 * Starts Mattivo.exe as a child process with standard output and error redirected into files of a
 * temporary folder, and can act as its debugger to collect its debug-output strings. RunMattivo
 * joins an argument list into text for RunMattivoRaw. RunMattivoRaw builds the command line and an
 * EnvironmentBlock, starts the child and runs DebugUntilExit when traces are wanted. It then
 * waits, terminates the child on timeout and reads back the capture files.
 */
#include "MattivoRun.h"

#include <algorithm>

#include "testing/ChildRun.h"
#include "testing/TempFolder.h"
#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

namespace mattivo_test {
namespace {

// Two minutes. It serves as the deadline of the debug loop and as the plain wait for a run without
// traces.
constexpr DWORD kRunTimeoutMs = 120000;

// Searching from index 1 keeps a leading '=' inside the name, so "=C:=C:\dir" yields "=C:" rather
// than an empty name.
std::wstring VariableName(const std::wstring& entry) { return entry.substr(0, entry.find(L'=', 1)); }

// Ordinal comparison with case ignored, so an override of "path" replaces an inherited "Path".
bool SameName(const std::wstring& a, const std::wstring& b) { return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL; }

// The test's own environment with the overrides applied, as a CreateProcess block.
std::vector<wchar_t> EnvironmentBlock(const Environment& overrides) {
    std::vector<std::wstring> entries;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* p = strings; *p != L'\0'; p += wcslen(p) + 1) entries.emplace_back(p);
        FreeEnvironmentStringsW(strings);
    }
    // Every inherited entry with the same name is removed before the override is appended, so a
    // later override of one name also replaces an earlier one.
    for (const auto& [name, value] : overrides) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& e) { return SameName(VariableName(e), name); }),
                      entries.end());
        entries.push_back(name + L"=" + value);
    }
    std::vector<wchar_t> block;
    for (const auto& entry : entries) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    }
    // This extra null ends the block. The caller passes CREATE_UNICODE_ENVIRONMENT because the
    // entries are wide characters.
    block.push_back(L'\0');
    return block;
}

win32::UniqueHandle InheritableFile(const std::wstring& path) {
    // The handle is inheritable so that CreateProcessW, called with bInheritHandles TRUE, hands it
    // to the child as a standard stream. CREATE_ALWAYS empties any file left from before.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    return win32::UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The text of an OUTPUT_DEBUG_STRING_EVENT, read from the debuggee's memory.
std::wstring DebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    const size_t length = info.nDebugStringLength;
    SIZE_T read = 0;
    if (info.fUnicode) {
        std::wstring text(length, L'\0');
        ReadProcessMemory(process, info.lpDebugStringData, text.data(), length * sizeof(wchar_t), &read);
        // The length counts the terminator, so trailing nulls are trimmed. Resizing to what was
        // actually read keeps a short or failed read from leaving padding.
        text.resize(read / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') text.pop_back();
        return text;
    }
    std::string bytes(length, '\0');
    ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), length, &read);
    bytes.resize(read);
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return win32::WideFromCodePage(bytes, CP_ACP);
}

// Runs the debug loop of a process started for debugging until it exits or time runs out;
// true when it exited.
bool DebugUntilExit(HANDLE process, std::vector<std::wstring>& traces) {
    // The one-second wait lets the deadline be checked even while the child raises no events.
    const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
    while (GetTickCount64() < deadline) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 1000)) continue;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                // The debugger is handed the image file and must close it.
                win32::UniqueHandle(event.u.CreateProcessInfo.hFile).Reset();
                break;
            case LOAD_DLL_DEBUG_EVENT:
                win32::UniqueHandle(event.u.LoadDll.hFile).Reset();
                break;
            case OUTPUT_DEBUG_STRING_EVENT:
                traces.push_back(DebugString(process, event.u.DebugString));
                break;
            case EXCEPTION_DEBUG_EVENT:
                // Breakpoints, such as the one a debugged process raises at start, are continued
                // as handled. Other exceptions go back unhandled, so the child deals with them as
                // it would without a debugger.
                if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                    status = DBG_EXCEPTION_NOT_HANDLED;
                }
                break;
            default:
                break;
        }
        // Taken before continuing, because the exit event must also be continued before the loop
        // stops.
        const bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (exited) return true;
    }
    return false;
}

}  // namespace

RunResult RunMattivoRaw(const std::wstring& argumentText, const Environment& environment, bool traces) {
    const testing_support::TempFolder capture;
    const std::wstring outPath = capture / L"out.txt";
    const std::wstring errPath = capture / L"err.txt";
    win32::UniqueHandle out = InheritableFile(outPath);
    win32::UniqueHandle err = InheritableFile(errPath);

    std::wstring commandLine = L"\"" + testing_support::DistPath(L"Mattivo.exe") + L"\"";
    if (!argumentText.empty()) commandLine += L" " + argumentText;
    // CreateProcessW may write into its command line, so it gets a modifiable copy.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    std::vector<wchar_t> block = EnvironmentBlock(environment);

    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out.Get();
    si.hStdError = err.Get();
    PROCESS_INFORMATION pi{};
    RunResult result;
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (traces ? DEBUG_ONLY_THIS_PROCESS : 0);
    const BOOL started =
        CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, flags, block.data(), nullptr, &si, &pi);
    // The child holds its own copies: the run's output is complete once it has ended.
    out.Reset();
    err.Reset();
    if (started) {
        const win32::UniqueHandle process(pi.hProcess);
        const win32::UniqueHandle thread(pi.hThread);
        if (traces) {
            DebugUntilExit(process.Get(), result.traces);
            DebugActiveProcessStop(pi.dwProcessId);
        }
        // The debug loop may already have used all of kRunTimeoutMs, so after being detached the
        // child gets only 10 s more to end.
        result.ended = WaitForSingleObject(process.Get(), traces ? 10000 : kRunTimeoutMs) == WAIT_OBJECT_0;
        if (!result.ended) {
            // A child still running is terminated with code 0xDEAD, so exitCode reads that code.
            // It reads STILL_ACTIVE if the child has not gone within the next 10 s.
            TerminateProcess(process.Get(), 0xDEAD);
            WaitForSingleObject(process.Get(), 10000);
        }
        GetExitCodeProcess(process.Get(), &result.exitCode);
    }
    result.out = testing_support::ReadFileBytes(outPath);
    result.err = testing_support::ReadFileBytes(errPath);
    return result;
}

RunResult RunMattivo(const std::vector<std::wstring>& arguments, const Environment& environment, bool traces) {
    std::wstring text;
    for (const auto& argument : arguments) {
        if (!text.empty()) text += L" ";
        // An argument is quoted when empty or when it holds a space: {"-imp", "C:\my pics\a.png",
        // ""} becomes -imp "C:\my pics\a.png" "".
        const bool quote = argument.empty() || argument.find(L' ') != std::wstring::npos;
        text += quote ? L"\"" + argument + L"\"" : argument;
    }
    return RunMattivoRaw(text, environment, traces);
}

}  // namespace mattivo_test
