#include "UninstallWorker.h"

#include "AccountChecks.h"
#include "StringUtils.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr DWORD kReadSize = 1024;
// How long the monitor sleeps on the worker's process while no output waits: the delay before a
// line that comes after a pause is read.
constexpr DWORD kOutputPollMs = 50;
// The longest value an error, state or encoding line may carry; a longer one reads as empty.
constexpr size_t kMaxValueLength = 771;
// A line keeps at most this many bytes; the rest up to its line feed is dropped. A character
// takes at most three bytes in the code pages the output may use, so the bytes kept already
// hold the key and more than any value can: the line means what the whole line means (a longer
// value reads as empty all the same), and memory stays bounded however long the line.
constexpr size_t kMaxLineBytes = 4096;
static_assert(kMaxLineBytes > sizeof("Progress=") + 3 * kMaxValueLength, "a kept line must overflow any value");
constexpr int kMarkFinished = 1;
constexpr int kMarkFailed = 1000;
constexpr wchar_t kFailText[] = L"安装包卸载失败";

constexpr wchar_t kProgressKey[] = L"Progress=";
constexpr wchar_t kErrorKey[] = L"Error=";
constexpr wchar_t kStateKey[] = L"State=";
constexpr wchar_t kEncodeKey[] = L"Encode=";

template <size_t N>
bool StartsWith(const std::wstring& line, const wchar_t (&key)[N]) {
    return line.compare(0, N - 1, key) == 0;
}

template <size_t N>
std::wstring ValueAfter(const std::wstring& line, const wchar_t (&)[N]) {
    std::wstring value = line.substr(N - 1);
    if (value.size() > kMaxValueLength) value.clear();
    return value;
}

}  // namespace

UninstallWorker::UninstallWorker(Callback callback, const wchar_t* workerPath, const wchar_t* installDir)
    : m_callback(std::move(callback)),
      m_workerPath(workerPath != nullptr ? workerPath : L""),
      m_installDir(installDir != nullptr ? installDir : L"") {}

UninstallWorker::~UninstallWorker() {
    // Joins first: the monitor thread uses everything below until it returns.
    m_monitorThread.reset();
}

void UninstallWorker::Start() {
    if (m_monitorThread) return;
    m_commandLine = BuildCommandLine();
    m_monitorThread = std::make_unique<Utils::Thread>(&WorkerThreadProc, this, L"UnInstaller");
    if (m_monitorThread->Handle() != nullptr) ResumeThread(m_monitorThread->Handle());
}

std::wstring UninstallWorker::BuildCommandLine() {
    std::wstring userName;
    GetConsoleUserName(userName);
    const wchar_t* adminAct = IsAdminAccount(userName.c_str()) ? L"true" : L"false";
    const wchar_t* authorizationAct = IsUserInAdminGroup() ? L"true" : L"false";
    return L"\"" + m_workerPath + L"\" /S -adminact=" + adminAct + L"  -authorizationact=" + authorizationAct +
           L" -console=show _?=" + m_installDir;
}

unsigned int WorkerThreadProc(void* parameter) {
    if (parameter == nullptr) return 0;
    return static_cast<UninstallWorker*>(parameter)->Run();
}

unsigned int UninstallWorker::Run() {
    if (!PathFileExistsW(m_workerPath.c_str())) {
        Report(kEventRunnerFailed, 1.0, L"可执行卸载文件不存在");
        return 0;
    }
    Report(kEventProgress, 0.0, L"");
    try {
        m_workerProcess = std::make_unique<ChildProcess>(m_commandLine.c_str());
    } catch (const std::exception&) {
        Report(kEventRunnerFailed, 2.0, L"");
        return 0;
    }

    bool doneAtExit = true;
    std::string pending;  // an unfinished last line, kept as bytes until its line feed comes
    const auto consume = [&](const char* bytes, size_t count) {
        if (HandleOutputBytes(pending, bytes, count) != 0) doneAtExit = false;
    };
    const HANDLE process = m_workerProcess->ProcessHandle();
    const HANDLE output = m_workerProcess->StdOutReadEnd();
    char buffer[kReadSize];

    // The worker's end and its output are watched together: a process the worker started may hold
    // the write end open long after the worker has gone, and a read would wait for that process.
    // So only what is already in the pipe is read, and between lines the thread sleeps on the
    // process handle. Ended is tested on the process object, not the exit code: a worker may end
    // with 259.
    while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        DWORD available = 0;
        if (!PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr)) {
            // Every writer has closed the pipe: no output can come any more.
            WaitForSingleObject(process, INFINITE);
            break;
        }
        if (available == 0) {
            WaitForSingleObject(process, kOutputPollMs);
            continue;
        }
        DWORD read = 0;
        if (ReadFile(output, buffer, std::min(available, kReadSize), &read, nullptr) || read > 0) {
            consume(buffer, read);
        } else {
            WaitForSingleObject(process, kOutputPollMs);  // a failed read is not retried at once
        }
    }

    // What the worker wrote just before it ended is still in the pipe. Take only what is there
    // now: another holder of the write end may go on writing.
    DWORD left = 0;
    if (!PeekNamedPipe(output, nullptr, 0, nullptr, &left, nullptr)) left = 0;
    while (left > 0) {
        DWORD read = 0;
        if (!ReadFile(output, buffer, std::min(left, kReadSize), &read, nullptr) || read == 0) break;
        consume(buffer, read);
        left -= read;
    }
    // The output has ended, so a last line without a line feed is complete.
    if (!pending.empty() && HandleOutputLine(pending) != 0) doneAtExit = false;

    WaitForSingleObject(process, INFINITE);
    // A worker that marked nothing is finished only when it ended on its own with 0: a crash, a
    // kill from outside or an error exit left the uninstall half done, and the clean-up that
    // follows a finish would remove what is needed to run it again.
    DWORD exitCode = STILL_ACTIVE;
    const bool endedWithZero = GetExitCodeProcess(process, &exitCode) && exitCode == 0;
    m_workerProcess.reset();
    if (doneAtExit) {
        if (endedWithZero) Report(kEventDone, 1.0, L"");
        else Report(kEventWorkerError, 0.0, kFailText);
    }
    return 0;
}

int UninstallWorker::HandleOutputBytes(std::string& pending, const char* bytes, size_t count) {
    count = strnlen(bytes, count);
    int mark = 0;
    // Only the new bytes are scanned for a line feed, so a long unfinished line costs no more
    // than its length.
    for (size_t start = 0; start < count;) {
        const void* lineFeed = memchr(bytes + start, '\n', count - start);
        const size_t end = lineFeed != nullptr ? static_cast<size_t>(static_cast<const char*>(lineFeed) - bytes) : count;
        const size_t room = kMaxLineBytes - std::min(pending.size(), kMaxLineBytes);
        pending.append(bytes + start, std::min(end - start, room));
        if (lineFeed == nullptr) break;
        const int lineMark = HandleOutputLine(pending);
        if (lineMark != 0) mark = lineMark;
        pending.clear();
        start = end + 1;
    }
    return mark;
}

int UninstallWorker::HandleOutputLine(const std::string& line) {
    // Converted when handled, so an encoding line applies from the very next line.
    return ParseOutput(Utils::MultiByteToWideString(line, static_cast<unsigned int>(m_codePage)).c_str());
}

int UninstallWorker::ParseOutput(const wchar_t* text) {
    const std::wstring chunk = text != nullptr ? text : L"";
    int result = 0;
    for (size_t start = 0; start < chunk.size();) {
        const size_t lineFeed = chunk.find(L'\n', start);
        const size_t end = lineFeed == std::wstring::npos ? chunk.size() : lineFeed;
        const int mark = ParseLine(chunk.substr(start, end - start));
        if (mark != 0) result = mark;
        start = end + 1;
    }
    return result;
}

int UninstallWorker::ParseLine(const std::wstring& line) {
    if (StartsWith(line, kProgressKey)) {
        double value = 0.0;
        swscanf(line.c_str() + wcslen(kProgressKey), L"%lf", &value);
        Report(kEventProgress, value, L"");
        return 0;
    }
    if (StartsWith(line, kErrorKey)) {
        Report(kEventWorkerError, 0.0, ValueAfter(line, kErrorKey).c_str());
        return kMarkFailed;
    }
    if (StartsWith(line, kStateKey)) {
        const std::wstring state = Utils::Trim(ValueAfter(line, kStateKey));
        if (state == L"Success") {
            Report(kEventDone, 0.0, L"");
            return kMarkFinished;
        }
        if (state == L"Fail") {
            Report(kEventWorkerError, 0.0, kFailText);
            return kMarkFailed;
        }
        return 0;
    }
    if (StartsWith(line, kEncodeKey)) {
        m_codePage = Utils::Trim(ValueAfter(line, kEncodeKey)) == L"UTF8" ? CP_UTF8 : CP_ACP;
    }
    return 0;
}
