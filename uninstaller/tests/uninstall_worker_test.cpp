/*
 * Tests UninstallWorker by running a copy of the test worker program from a temporary install
 * folder, with a script written beside it that drives what the worker writes and how it ends.
 * EventLog records every callback and the thread it arrived on. Run and RunWith start a runner,
 * wait until the expected number of events has arrived, then destroy the runner before reading the
 * log. A few tests call ParseOutput directly on a chunk of text without starting anything.
 */
#include "worker/AccountChecks.h"
#include "worker/UninstallWorker.h"

#include "testing/PeerPath.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"
#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Bounds every WaitForCount, so a stalled runner fails the test instead of hanging it.
constexpr auto kEventTimeout = std::chrono::seconds(60);

// One callback's arguments, with the text copied so it outlives the callback's pointer.
struct Event {
    int32_t code;
    double value;
    std::wstring text;
};

// Codes and text must match exactly, but values only within 1e-12. A value parsed from "0.35" then
// equals the literal 0.35 even after text conversion.
bool operator==(const Event& a, const Event& b) {
    return a.code == b.code && std::fabs(a.value - b.value) < 1e-12 && a.text == b.text;
}

void PrintTo(const Event& event, std::ostream* out) {
    *out << "(" << event.code << ", " << event.value << ", \"";
    for (wchar_t c : event.text) {
        if (c >= 32 && c < 127) *out << static_cast<char>(c);
        else *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
    *out << "\")";
}

// kStarted is the first event of each launched run.
const Event kStarted{kEventProgress, 0.0, L""};
// kDoneAtExit is the finish of an unmarked run whose worker ended with 0 (value 1.0).
const Event kDoneAtExit{kEventDone, 1.0, L""};
// kSucceeded is the finish a State=Success line gives (value 0.0).
const Event kSucceeded{kEventDone, 0.0, L""};
// A fail line, and an unmarked run whose worker did not end with 0.
const Event kFailed{kEventWorkerError, 0.0, L"安装包卸载失败"};

Event Progress(double value) { return {kEventProgress, value, L""}; }
Event WorkerError(const std::wstring& text) { return {kEventWorkerError, 0.0, text}; }

// Whatever the system's ANSI code page makes of the bytes is the expected text, so
// OtherEncodingsMeanAnsi holds on any machine.
std::wstring Ansi(const std::string& bytes) { return win32::WideFromCodePage(bytes, CP_ACP); }

// The events a runner reports, in order, with the threads they came on.
class EventLog {
public:
    // The callback captures this, so the log must outlive every runner given it. The event is
    // recorded under the lock and waiters are woken before the optional sleep, so a slow callback
    // never hides an event that has already arrived.
    UninstallWorker::Callback Callback() {
        return [this](int32_t code, double value, const wchar_t* text) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                events_.push_back({code, value, text});
                threads_.push_back(GetCurrentThreadId());
            }
            added_.notify_all();
            // A busy owner keeps the monitor thread away from the pipe meanwhile.
            if (code == kEventProgress && value == slowProgress_) Sleep(slowMs_);
        };
    }
    // The value is matched exactly against parsed progress. The default of -1.0 matches none of
    // the progress values these tests produce.
    void SlowOn(double progress, DWORD ms) {
        slowProgress_ = progress;
        slowMs_ = ms;
    }
    // Returns false once kEventTimeout passes. The predicate also covers events that arrived
    // before the wait began, and spurious wakeups.
    bool WaitForCount(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return added_.wait_for(lock, kEventTimeout, [&] { return events_.size() >= count; });
    }
    // Returns a copy, so the caller reads it without holding the lock.
    std::vector<Event> Events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<DWORD> Threads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable added_;
    std::vector<Event> events_;
    std::vector<DWORD> threads_;
    double slowProgress_ = -1.0;
    DWORD slowMs_ = 0;
};

// Ends every process whose program lies in `folder`, so a stalled worker never outlives a test.
void TerminateProcessesIn(const std::wstring& folder) {
    // If no snapshot can be taken, nothing is ended. Processes that cannot be opened or named are
    // skipped. The image path is compared to the folder by prefix, without regard to case.
    const win32::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        const win32::UniqueHandle process(
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (!process) continue;
        wchar_t path[MAX_PATH * 2];
        // Passed in as the buffer's capacity, and set by the call to the length written.
        DWORD size = static_cast<DWORD>(std::size(path));
        if (QueryFullProcessImageNameW(process.Get(), 0, path, &size) &&
            _wcsnicmp(path, folder.c_str(), folder.size()) == 0) {
            TerminateProcess(process.Get(), 0xDEAD);
        }
    }
}

class UninstallWorkerTest : public ::testing::Test {
protected:
    // Runs the stand-in worker with `script` until `expected` has come (or the wait gave up),
    // then destroys the runner, which joins its monitor thread.
    std::vector<Event> Run(const std::string& script, size_t expected, const std::wstring& workerName = L"worker.exe") {
        // workerName may include a subfolder, which must already exist for the copy to succeed.
        const std::wstring worker = install_ / workerName;
        CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), worker.c_str(), FALSE);
        WriteFileBytes(install_ / L"script.txt", script);
        return RunWith(worker, expected);
    }

    // The inner scope destroys the runner, joining its monitor thread, before the log is read, so
    // Events() holds everything the run reported. On a stall, the worker's processes are ended
    // first so that join can finish.
    std::vector<Event> RunWith(const std::wstring& worker, size_t expected) {
        {
            UninstallWorker runner(log_.Callback(), worker.c_str(), install_.Path().c_str());
            runner.Start();
            if (!log_.WaitForCount(expected)) {
                ADD_FAILURE() << "the runner stalled";
                TerminateProcessesIn(install_.Path());
            }
        }
        return log_.Events();
    }

    TempFolder install_;
    EventLog log_;
};

struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<Event> expected;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class WorkerProtocolTest : public UninstallWorkerTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(WorkerProtocolTest, ReportsTheEventsOfTheOutput) {
    const ScriptCase& c = GetParam();
    // Any event arriving after the expected count still lands in the log before the runner's
    // destructor returns. An extra event therefore fails the comparison.
    EXPECT_EQ(Run(c.script, c.expected.size()), c.expected);
}

// Within a script, a real line feed ends a command, and backslash escapes such as \\n and \\r
// become bytes of the worker's output. In ProgressLines, "abc" parses as 0 and " 0.5" as 0.5,
// while lines with a leading blank or a lower-case key give nothing. Error text of 771 characters
// is kept, and 772 gives an empty error.
std::vector<ScriptCase> ProtocolCases() {
    const std::wstring unload = L"\x5378\x8F7D";  // two characters, three UTF-8 bytes each
    return {
        {"ProgressLines", "out Progress=0.35\\nProgress=abc\\nProgress= 0.5\\n Progress=0.7\\nprogress=0.8\\n\n",
         {kStarted, Progress(0.35), Progress(0.0), Progress(0.5), kDoneAtExit}},
        {"SuccessWithCrLf", "out State=Success\\r\\n\nsleep 200\nout Progress=1\\n\n",
         {kStarted, kSucceeded, Progress(1.0)}},
        {"SuccessWithBlanks", "out State=  Success \\r\\n\n", {kStarted, kSucceeded}},
        {"LowerCaseStateIsNoMark", "out State=success\\n\n", {kStarted, kDoneAtExit}},
        {"OtherStateIsNoMark", "out State=Done\\nState=\\n\n", {kStarted, kDoneAtExit}},
        {"ErrorKeepsItsCarriageReturn", "out Error=disk full\\r\\n\n", {kStarted, WorkerError(L"disk full\r")}},
        {"EmptyError", "out Error=\\n\n", {kStarted, WorkerError(L"")}},
        {"ErrorOf771Characters", "out Error=" + std::string(771, 'e') + "\\n\n",
         {kStarted, WorkerError(std::wstring(771, L'e'))}},
        {"LongerErrorIsEmpty", "out Error=" + std::string(772, 'e') + "\\n\n", {kStarted, WorkerError(L"")}},
        {"Fail", "out State=Fail\\n\n", {kStarted, kFailed}},
        {"ErrorThenSuccess", "out Error=x\\n\nsleep 200\nout State=Success\\n\n",
         {kStarted, WorkerError(L"x"), kSucceeded}},
        {"TwoSuccessLines", "out State=Success\\nState=Success\\n\n", {kStarted, kSucceeded, kSucceeded}},
        {"Utf8FromTheNextLineInOneRead", "out Encode=UTF8\\nError=\\xE5\\x8D\\xB8\\xE8\\xBD\\xBD\\n\n",
         {kStarted, WorkerError(unload)}},
        {"Utf8InALaterRead", "out Encode= UTF8 \\n\nsleep 200\nout Error=\\xE5\\x8D\\xB8\\xE8\\xBD\\xBD\\n\n",
         {kStarted, WorkerError(unload)}},
        {"OtherEncodingsMeanAnsi",
         "out Encode=UTF8\\nEncode=utf8\\nError=\\xE5\\x8D\\xB8\\n\nout Encode=UTF8\\nEncode=ACP\\nError=\\xE5\\x8D\\xB8\\n\n"
         "out Encode=UTF8\\nEncode=\\nError=\\xE5\\x8D\\xB8\\n\n",
         {kStarted, WorkerError(Ansi("\xE5\x8D\xB8")), WorkerError(Ansi("\xE5\x8D\xB8")),
          WorkerError(Ansi("\xE5\x8D\xB8"))}},
        {"ExitBeforeWriting", "exit 0\n", {kStarted, kDoneAtExit}},
        // An unmarked run is decided by the exit code: only 0 is a finish. 259 still ends the loop.
        {"ExitCode259EndsTheRunAsAFailure", "out Progress=0.5\\n\nexit 259\n",
         {kStarted, Progress(0.5), kFailed}},
        {"ExitCode77AfterProgressIsAFailure", "out Progress=0.15\\n\nexit 77\n",
         {kStarted, Progress(0.15), kFailed}},
        {"CrashAfterProgressIsAFailure", "out Progress=0.15\\n\ncrash\n",
         {kStarted, Progress(0.15), kFailed}},
        {"SilentCrashIsAFailure", "crash\n", {kStarted, kFailed}},
        // A line that marked the run decides it, whatever the exit code.
        {"SuccessLineThenExitCode77", "out State=Success\\n\nexit 77\n", {kStarted, kSucceeded}},
        {"ZeroByteWrite", "out \nsleep 200\nout Progress=0.5\\n\n", {kStarted, Progress(0.5), kDoneAtExit}},
        {"NulByteEndsTheRead", "out Progress=0.5\\n\\0Progress=0.9\\n\n", {kStarted, Progress(0.5), kDoneAtExit}},
        // Output still in the pipe when the worker has ended is read before the runner decides.
        {"ErrorRightBeforeExit", "repeat 5000 note\\n\nout Error=boom\\n\nexit 1\n", {kStarted, WorkerError(L"boom")}},
        {"LastLineWithoutLineFeed", "out Progress=0.5\\nState=Success\n", {kStarted, Progress(0.5), kSucceeded}},
        // Lines that two reads cut apart are joined before they are parsed.
        {"StateCutBetweenReads", "out Progress=0.25\\nState=Suc\nsleep 300\nout cess\\n\n",
         {kStarted, Progress(0.25), kSucceeded}},
        {"ErrorCutBetweenReads", "out Error=first half\nsleep 300\nout , second half\\n\n",
         {kStarted, WorkerError(L"first half, second half")}},
        {"Utf8CharacterCutBetweenReads", "out Encode=UTF8\\nError=\\xE5\\x8D\nsleep 300\nout \\xB8\\xE8\\xBD\\xBD\\n\n",
         {kStarted, WorkerError(unload)}},
        {"LinesAcrossFullReads", "repeat 100 Progress=0.1\\n\n",
         [] {
             // kStarted, then one Progress(0.1) for each of the 100 repeated lines, then
             // kDoneAtExit: 102 events in all.
             std::vector<Event> events{kStarted};
             events.insert(events.end(), 100, Progress(0.1));
             events.push_back(kDoneAtExit);
             return events;
         }()},
        // A line far longer than any value: its start still tells what it is, and reading it
        // costs no more than its length (26 MB of progress drawn with bare carriage returns).
        {"HugeErrorLineIsAnEmptyError", "out Error=\nrepeat 10000 0123456789\nout \\n\n", {kStarted, WorkerError(L"")}},
        {"CarriageReturnProgressWithoutLineFeed", "repeat 2000000 Progress=0.5\\r\nout \\nState=Success\\n\n",
         {kStarted, Progress(0.5), kSucceeded}},
        // A worker that floods its error stream is not stalled.
        {"ErrorStreamFlood", "err 1000000\nout State=Success\\n\n", {kStarted, kSucceeded}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkerProtocolTest, ::testing::ValuesIn(ProtocolCases()),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Only one event arrives, with value 1.0 and no kStarted before it: the runner gives up before
// launching anything.
TEST_F(UninstallWorkerTest, MissingWorkerFileIsReportedAlone) {
    const std::vector<Event> expected{{kEventRunnerFailed, 1.0, L"可执行卸载文件不存在"}};
    EXPECT_EQ(RunWith(install_ / L"missing.exe", 1), expected);
}

// A folder named like a program passes the existence check but cannot be started. This yields
// kStarted, then a runner failure with value 2.0, which tells it apart from the missing-file
// case's 1.0.
TEST_F(UninstallWorkerTest, WorkerThatCannotStartIsReportedAfterTheFirstProgress) {
    const std::wstring notAProgram = install_ / L"folder.exe";
    ASSERT_TRUE(CreateDirectoryW(notAProgram.c_str(), nullptr));
    const std::vector<Event> expected{kStarted, {kEventRunnerFailed, 2.0, L""}};
    EXPECT_EQ(RunWith(notAProgram, 2), expected);
}

// Runs an empty script from a path with blanks. The command line the worker receives must match a
// quoted program path, /S, either -adminact value, an -authorizationact value taken from this
// process's admin-group check, -console=show, and _?= with the install folder.
TEST_F(UninstallWorkerTest, WorkerGetsItsCommandLineAndEventsComeOnTheMonitorThread) {
    CreateDirectoryW((install_ / L"with blank").c_str(), nullptr);
    const std::wstring worker = install_ / L"with blank\\lumetra worker.exe";
    EXPECT_EQ(Run("", 2, L"with blank\\lumetra worker.exe"), (std::vector<Event>{kStarted, kDoneAtExit}));

    const std::string received = ReadFileBytes(install_ / L"commandline.txt");
    const auto escaped = [](const std::wstring& text) {
        const std::string ascii(text.begin(), text.end());  // the temporary folder is ASCII here
        // Escapes the regex metacharacters in the path, so that backslashes and dots match
        // themselves.
        return std::regex_replace(ascii, std::regex(R"([\\.^$|()\[\]{}*+?])"), R"(\$&)");
    };
    const std::string adminGroup = IsUserInAdminGroup() ? "true" : "false";
    const std::regex shape("\"" + escaped(worker) + R"(" /S -adminact=(true|false)  -authorizationact=)" +
                           adminGroup + R"( -console=show _\?=)" + escaped(install_.Path()));
    EXPECT_TRUE(std::regex_match(received, shape)) << received;

    // Every callback must have come on a thread other than the test's own.
    for (DWORD thread : log_.Threads()) EXPECT_NE(thread, GetCurrentThreadId());
}

TEST_F(UninstallWorkerTest, ARunnerRunsItsWorkerOnce) {
    const std::wstring worker = install_ / L"worker.exe";
    CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), worker.c_str(), FALSE);
    WriteFileBytes(install_ / L"script.txt", "sleep 300\nout Progress=0.5\\n\n");
    {
        UninstallWorker runner(log_.Callback(), worker.c_str(), install_.Path().c_str());
        runner.Start();
        // The second Start must launch nothing more: exactly three events arrive, from one worker
        // run.
        runner.Start();
        ASSERT_TRUE(log_.WaitForCount(3));
    }
    EXPECT_EQ(log_.Events(), (std::vector<Event>{kStarted, Progress(0.5), kDoneAtExit}));
}

// The worker writes its error and ends while the owner still handles the progress before it.
TEST_F(UninstallWorkerTest, OutputLeftInThePipeWhenTheWorkerEndedIsReadBeforeDeciding) {
    // The callback for Progress(0.5) stalls for 1.5 s. Meanwhile, after 300 ms, the worker writes
    // its error and success lines and ends. The runner must still read that output before it
    // decides.
    log_.SlowOn(0.5, 1500);
    const std::vector<Event> expected{kStarted, Progress(0.5), WorkerError(L"late"), {kEventDone, 0.0, L""}};
    EXPECT_EQ(Run("out Progress=0.5\\n\nsleep 300\nout Error=late\\nState=Success\n", 4), expected);
}

// A process the worker started keeps the output pipe open long after the worker has ended.
TEST_F(UninstallWorkerTest, DecidesWhenTheWorkerEndsThoughAnotherProcessHoldsTheOutput) {
    // The 20 s bound, far below the 30 s hold, shows the runner did not wait for the holder to let
    // go of the pipe. The holder is ended afterwards so it does not outlive the test's folder.
    log_.SlowOn(0.5, 1500);
    const DWORD start = GetTickCount();
    const std::vector<Event> expected{kStarted, Progress(0.5), WorkerError(L"late")};
    EXPECT_EQ(Run("hold 30000\nout Progress=0.5\\n\nsleep 300\nout Error=late\\n\n", 3), expected);
    EXPECT_LT(GetTickCount() - start, 20000u) << "the runner waited for the holder";
    TerminateProcessesIn(install_.Path());
}

// The worker starts a long-lived process that inherits its output, then ends without writing:
// the run is decided as soon as the worker has ended, not when that process ends.
TEST_F(UninstallWorkerTest, AWorkerThatEndsSilentlyIsDoneThoughAnotherProcessHoldsTheOutput) {
    // The 15 s bound lies far below the 60 s hold, and the holder is ended afterwards for the same
    // reason.
    const DWORD start = GetTickCount();
    EXPECT_EQ(Run("hold 60000\nexit 0\n", 2), (std::vector<Event>{kStarted, kDoneAtExit}));
    EXPECT_LT(GetTickCount() - start, 15000u) << "the runner waited for the holder";
    TerminateProcessesIn(install_.Path());
}

// A chunk given straight to ParseOutput, the value it must return, and the events it must report.
struct ChunkCase {
    const wchar_t* chunk;
    int mark;
    std::vector<Event> expected;
};

class ParseOutputTest : public ::testing::TestWithParam<ChunkCase> {};

// 0 means the chunk holds no finishing line, 1 means its last one was State=Success, and 1000
// means State=Fail or an Error line. For example, "State=Success\r\nError=y\r" returns 1000,
// because the error comes last. A later Progress line does not change the result.
TEST_P(ParseOutputTest, GivesTheMarkOfTheLastFinishingLine) {
    EventLog log;
    // Start is never called, so the program path and folder are only placeholders that are never
    // launched.
    UninstallWorker runner(log.Callback(), L"unused.exe", L"C:\\");
    EXPECT_EQ(runner.ParseOutput(GetParam().chunk), GetParam().mark);
    EXPECT_EQ(log.Events(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOutputTest,
    ::testing::Values(ChunkCase{L"", 0, {}}, ChunkCase{L"Progress=0.5", 0, {Progress(0.5)}},
                      ChunkCase{L"Error=x\nState=Success", 1, {WorkerError(L"x"), kSucceeded}},
                      ChunkCase{L"State=Success\r\nError=y\r", 1000, {kSucceeded, WorkerError(L"y\r")}},
                      ChunkCase{L"State=Fail\nProgress=1\n", 1000, {kFailed, Progress(1.0)}},
                      ChunkCase{L"note\n\nEncode=UTF8\n", 0, {}}),
    testing_support::NamedBy(&ChunkCase::chunk));

}  // namespace
