#pragma once
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace testing_support {

// A started child program; ends it (terminates when still running) when it goes out of scope,
// so no test leaves a process behind in the Wine prefix.
class ChildRun {
public:
    // Starts `commandLine` (program and arguments, quoted as the program expects them).
    explicit ChildRun(const std::wstring& commandLine, const std::wstring& workDir = {});
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    bool Started() const { return process_.Valid(); }
    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_.Get(); }

    // Waits up to `timeoutMs`; true when the process has ended.
    bool Wait(DWORD timeoutMs);
    // The exact 32-bit exit code, STILL_ACTIVE while running.
    DWORD ExitCode() const;
    void Terminate();

private:
    win32::UniqueHandle process_;
    DWORD processId_ = 0;
};

// Quotes one argument by the rules CommandLineToArgvW reads back.
std::wstring QuoteArgument(const std::wstring& arg);

// Full path of a deliverable of this build: test programs sit in <build>/tests, the
// deliverables and stand-in engines in <build>/dist.
std::wstring DistPath(const std::wstring& fileName);

}  // namespace testing_support
