#include "ChildProcess.h"

#include "Exception.h"

#include <cwchar>

namespace {

// The null device, writable and inheritable: the child's standard error goes nowhere.
win32::UniqueHandle OpenDiscardSink() {
    SECURITY_ATTRIBUTES security{sizeof(security), nullptr, TRUE};
    win32::UniqueHandle sink(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &security, OPEN_EXISTING, 0, nullptr));
    if (!sink.Valid()) throw Utils::Exception();
    return sink;
}

}  // namespace

ChildProcess::ChildProcess(const wchar_t* commandLine) : m_stdErrSink(OpenDiscardSink()) {
    Launch(commandLine);
}

ChildProcess::~ChildProcess() = default;

void ChildProcess::Launch(const wchar_t* commandLine) {
    // CreateProcessW may write into its command line, so it gets this private copy. A line that
    // does not fit is refused rather than cut, which would start something else.
    if (commandLine == nullptr || wcslen(commandLine) >= kCommandBufferSize) throw Utils::Exception();
    wcscpy(m_commandBuffer, commandLine);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = m_stdIn.ReadEnd();
    startup.hStdOutput = m_stdOut.WriteEnd();
    startup.hStdError = m_stdErrSink.Get();

    // A child that inherited the parent's end of its input would hold that pipe open itself and
    // never read to its end: a child is started only once both parent ends are kept back.
    if (!SetHandleInformation(m_stdOut.ReadEnd(), HANDLE_FLAG_INHERIT, 0) ||
        !SetHandleInformation(m_stdIn.WriteEnd(), HANDLE_FLAG_INHERIT, 0)) {
        throw Utils::Exception();
    }

    PROCESS_INFORMATION processInfo{};
    if (!CreateProcessW(nullptr, m_commandBuffer, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &processInfo)) {
        throw Utils::Exception();
    }
    m_process = win32::UniqueHandle(processInfo.hProcess);
    m_thread = win32::UniqueHandle(processInfo.hThread);
    // Only the child holds its ends now, so a read fails once the child side has closed them.
    m_stdOut.CloseWriteEnd();
    m_stdErrSink.Reset();
    m_stdIn.CloseReadEnd();
}
