/*
 * Starts a child program with CreateProcessW and keeps its process handle, so that a test can wait
 * on it, read its exit code or terminate it; the destructor terminates it if it is still running.
 * QuoteArgument builds argument text for such command lines, and DistPath finds a file in the dist
 * folder that sits beside the folder of the running test program.
 */
#include "testing/ChildRun.h"

#include <vector>

namespace testing_support {

ChildRun::ChildRun(const std::wstring& commandLine, const std::wstring& workDir) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW needs a writable, NUL-terminated buffer, so the command line is copied into
    // one.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workDir.empty() ? nullptr : workDir.c_str(), &si, &pi)) {
        // Only the process handle is kept; the thread handle is closed on leaving this block.
        const win32::UniqueHandle thread(pi.hThread);
        process_.Reset(pi.hProcess);
        processId_ = pi.dwProcessId;
    }
}

ChildRun::~ChildRun() {
    Terminate();
}

bool ChildRun::Wait(DWORD timeoutMs) {
    return process_.Valid() && WaitForSingleObject(process_.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD ChildRun::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_.Valid()) GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void ChildRun::Terminate() {
    // A zero wait that times out means the process still runs; only then is it terminated, and up
    // to ten seconds are given for it to be gone.
    if (process_.Valid() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.Get(), 0xDEAD);
        WaitForSingleObject(process_.Get(), 10000);
    }
}

std::wstring QuoteArgument(const std::wstring& arg) {
    // An empty argument does not return here, so it becomes a pair of quotes.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
            // "a\\\"b".
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

std::wstring DistPath(const std::wstring& fileName) {
    wchar_t path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring dir(path, n);
    dir.erase(dir.find_last_of(L"\\/"));  // drop the program name
    dir.erase(dir.find_last_of(L"\\/") + 1);  // drop the tests folder
    return dir + L"dist\\" + fileName;
}

}  // namespace testing_support
