#pragma once
#include "Pipe.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

// One program started hidden with its standard input and output on anonymous pipes and its
// standard error on a sink that discards it, so an unread error stream can never stall it.
// Construction launches the program; the object owns the process, thread and parent pipe ends
// until destroyed, and neither waits for nor stops the program. Throws Utils::Exception when a
// pipe or the process cannot be created, or the command line does not fit the command buffer.
class ChildProcess {
public:
    static constexpr size_t kCommandBufferSize = 1024;

    explicit ChildProcess(const wchar_t* commandLine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    HANDLE StdOutReadEnd() const { return m_stdOut.ReadEnd(); }
    HANDLE StdInWriteEnd() const { return m_stdIn.WriteEnd(); }
    HANDLE ProcessHandle() const { return m_process.Get(); }
    HANDLE ThreadHandle() const { return m_thread.Get(); }

private:
    void Launch(const wchar_t* commandLine);

    wchar_t m_commandBuffer[kCommandBufferSize] = {};
    win32::UniqueHandle m_stdErrSink;
    Pipe m_stdOut;
    Pipe m_stdIn;
    // Declared after the pipes: the thread and then the process handle are closed first.
    win32::UniqueHandle m_process;
    win32::UniqueHandle m_thread;
};
