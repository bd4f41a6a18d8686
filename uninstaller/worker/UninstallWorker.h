#pragma once
#include "ChildProcess.h"
#include "Thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Event codes reported by the worker runner.
constexpr int32_t kEventProgress = 5002;      // value: fraction done
constexpr int32_t kEventDone = 5003;          // value: 0.0 on a success line, 1.0 after the worker ended
constexpr int32_t kEventRunnerFailed = 5004;  // value: 1.0 worker file missing, 2.0 not started
constexpr int32_t kEventWorkerError = 1001;   // text: the worker's message
// A run that no line marked as finished or failed is decided by how the worker ended: with 0 it
// is done (5003, 1.0), with any other exit code it failed (1001 with the fail line's text).

// Runs the product's uninstall worker hidden on a monitor thread named "UnInstaller", reads the
// lines it writes to its standard output and reports them as events through the callback, which
// runs on the monitor thread. The destructor waits for the monitor thread (and so for the worker)
// without a time limit; it never stops the worker.
class UninstallWorker {
public:
    using Callback = std::function<void(int32_t code, double value, const wchar_t* text)>;

    UninstallWorker(Callback callback, const wchar_t* workerPath, const wchar_t* installDir);
    ~UninstallWorker();
    UninstallWorker(const UninstallWorker&) = delete;
    UninstallWorker& operator=(const UninstallWorker&) = delete;

    // Starts the monitor thread; a runner is started once.
    void Start();
    std::wstring BuildCommandLine();
    // Handles converted output; returns 0, or the mark of the last line that finished (1) or
    // failed (1000) the run.
    int ParseOutput(const wchar_t* text);
    unsigned int Run();

private:
    int HandleOutputBytes(std::string& pending, const char* bytes, size_t count);
    int HandleOutputLine(const std::string& line);
    int ParseLine(const std::wstring& line);
    void Report(int32_t code, double value, const wchar_t* text) { m_callback(code, value, text); }

    Callback m_callback;
    std::wstring m_commandLine;
    std::wstring m_workerPath;
    std::wstring m_installDir;
    int m_codePage = 0;
    std::unique_ptr<Utils::Thread> m_monitorThread;
    std::unique_ptr<ChildProcess> m_workerProcess;
};

// The monitor thread's routine: runs the runner the parameter points to.
unsigned int WorkerThreadProc(void* parameter);
