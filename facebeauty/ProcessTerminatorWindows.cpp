#include "ProcessTerminator.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <utility>

namespace process_terminator {
namespace {

// Move-only owner of a kernel handle.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    void reset() {
        if (valid()) {
            CloseHandle(m_handle);
        }
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

}  // namespace

Result TerminateFirstProcessNamed(const std::string& executableName, std::chrono::milliseconds waitForEnd) {
    const std::wstring wanted = Widen(executableName);
    DWORD processId = 0;
    {
        OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot.valid()) {
            return {};
        }
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
            if (std::wcscmp(entry.szExeFile, wanted.c_str()) == 0) {
                processId = entry.th32ProcessID;
                break;
            }
        }
    }  // the snapshot is closed before the process is opened
    if (processId == 0) {
        return {};
    }
    // Waiting for the end needs the right to synchronise with the process besides the right
    // to terminate it.
    OwnedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process.valid()) {
        return {Outcome::OpenFailed, GetLastError()};
    }
    if (!TerminateProcess(process.get(), 0)) {
        return {Outcome::KillFailed, GetLastError()};
    }
    WaitForSingleObject(process.get(), static_cast<DWORD>(waitForEnd.count()));
    return {Outcome::Terminated, 0};
}

}  // namespace process_terminator
