#pragma once
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// What a debugger sees of a program: its debug-output strings, the thread names it announces,
// and, when children are followed, every process it starts with its command line.
//
// Wine starts processes of its own as children of the program that needs them (its desktop
// process, `explorer.exe /desktop`, when the program makes the first window; services from the
// system folder), and a debugger that follows children would see them come and go with the
// machine's load. A child whose program lies in the system folder is therefore let go as soon as
// it appears: it is neither listed among the processes, nor waited for, nor ended.
struct DebugString {
    DWORD processId;
    std::wstring text;
};

struct ThreadNameNotice {
    DWORD processId;
    DWORD threadId;  // as the naming record gives it
    std::string name;
};

struct DebuggeeProcess {
    DWORD processId = 0;
    std::wstring imagePath;
    std::wstring commandLine;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
};

// Starts a command line as a debuggee on a debugger thread of its own and records its debug
// events until every debuggee has ended. Destruction terminates whatever still runs.
class DebugCapture {
public:
    // `workDir` empty: the current directory.
    explicit DebugCapture(const std::wstring& commandLine, bool followChildren = false,
                          const std::wstring& workDir = {});
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    bool Started() const { return processId_ != 0; }
    // The process started from the command line.
    DWORD ProcessId() const { return processId_; }
    // Waits up to `timeoutMs` until every debuggee has ended.
    bool Wait(DWORD timeoutMs);

    std::vector<DebugString> Strings() const;
    std::vector<ThreadNameNotice> ThreadNames() const;
    // In the order they started; the first is the one from the command line.
    std::vector<DebuggeeProcess> Processes() const;
    // The system's processes that were let go, in the order they appeared.
    std::vector<DebuggeeProcess> SystemProcesses() const;
    // Every process seen, one a line, for a failing test's message.
    std::wstring Listing() const;

private:
    void Loop(std::wstring commandLine, bool followChildren, std::wstring workDir);
    void Record(const DEBUG_EVENT& event, HANDLE process, DWORD& continueStatus);
    void RecordSystemProcess(DWORD processId, HANDLE process);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool launched_ = false;
    bool finished_ = false;
    bool stop_ = false;
    DWORD processId_ = 0;
    std::vector<DebugString> strings_;
    std::vector<ThreadNameNotice> threadNames_;
    std::vector<DebuggeeProcess> processes_;
    std::vector<DebuggeeProcess> systemProcesses_;
    std::thread debugger_;
};

}  // namespace testing_support
