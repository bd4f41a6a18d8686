/*
 * Runs a command line under the Windows debugging API on a thread of its own and collects what the
 * debuggees report. The constructor starts Loop on that thread and blocks until the launch has
 * succeeded or failed. Loop creates the process, then takes debug events: it lets go children from
 * the system folder and passes every other event to Record, which reads the debuggee's memory and
 * appends to the vectors under the mutex. The accessors copy those vectors out under the same
 * mutex. finished_ and the condition variable let Wait see when every followed process has exited,
 * and the destructor sets stop_, which Loop polls between events before it terminates whatever
 * still runs.
 */
#include "testing/DebugCapture.h"

#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace testing_support {

namespace {

// Exception code whose records, when they carry at least three parameters, are read below as a
// thread-name notice.
constexpr DWORD kThreadNameException = 0x406D1388;

template <typename T>
bool ReadRemote(HANDLE process, const void* address, T* out, size_t count = 1) {
    SIZE_T read = 0;
    // A short read counts as failure, so a partly readable object is never handed back.
    return ReadProcessMemory(process, address, out, sizeof(T) * count, &read) && read == sizeof(T) * count;
}

size_t PageSize() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwPageSize;
}

// The characters of a string of `charSize`-byte characters in the debuggee, up to its NUL or
// `maxLength` characters, as raw bytes. Read one page at a time: no read reaches past the
// page that holds the NUL, so a string that ends just before an unreadable page is read whole,
// and one that runs into such a page is cut there.
std::string ReadRemoteText(HANDLE process, const void* address, size_t maxLength, size_t charSize) {
    // Queried once, on first use.
    static const size_t page = PageSize();
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    const size_t maxBytes = maxLength * charSize;
    std::string bytes;
    size_t scanned = 0;  // bytes of whole characters that hold no NUL
    while (bytes.size() < maxBytes) {
        const uintptr_t at = start + bytes.size();
        // The read stops at the end of the current page. Example with pages of 4096 bytes, an
        // address at 4090 and two-byte characters: the first read takes 6 bytes, and the next
        // starts on the page boundary.
        const size_t want = std::min(maxBytes - bytes.size(), page - at % page);
        const size_t before = bytes.size();
        bytes.resize(before + want);
        SIZE_T read = 0;
        // When a read fails, the bytes made room for are unchecked, and the resize after the loop
        // drops them because scanned counts only characters already checked.
        if (!ReadProcessMemory(process, reinterpret_cast<const void*>(at), &bytes[before], want, &read) ||
            read != want) {
            break;
        }
        // Only whole characters are checked; a trailing partial character waits for the next read.
        for (; bytes.size() - scanned >= charSize; scanned += charSize) {
            const auto character = bytes.begin() + static_cast<std::ptrdiff_t>(scanned);
            if (std::all_of(character, character + static_cast<std::ptrdiff_t>(charSize), [](char c) { return c == 0; })) {
                bytes.resize(scanned);
                return bytes;
            }
        }
    }
    // Reached at maxLength without a NUL or at an unreadable page: only the checked characters are
    // kept.
    bytes.resize(scanned);
    return bytes;
}

std::string ReadRemoteAnsi(HANDLE process, const void* address, size_t maxLength) {
    return ReadRemoteText(process, address, maxLength, 1);
}

std::wstring ReadRemoteWide(HANDLE process, const void* address, size_t maxLength) {
    const std::string bytes = ReadRemoteText(process, address, maxLength, sizeof(wchar_t));
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

// The command line a process was started with, read from its process parameters.
std::wstring RemoteCommandLine(HANDLE process) {
    using QueryFn = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    // NtQueryInformationProcess is looked up in ntdll at run time; any non-zero status, like a
    // missing export, gives an empty command line.
    if (query == nullptr || query(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    // The process parameters are found through the PEB, so two reads of the debuggee are needed
    // before the command line itself.
    if (!ReadRemote(process, basic.PebBaseAddress, &peb) || !ReadRemote(process, peb.ProcessParameters, &parameters)) {
        return {};
    }
    // Length is in bytes, so it is divided by the size of a wide character.
    std::wstring text(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!text.empty() && !ReadRemote(process, parameters.CommandLine.Buffer, text.data(), text.size())) return {};
    return text;
}

std::wstring ImagePath(HANDLE process) {
    wchar_t path[MAX_PATH * 2];
    DWORD size = static_cast<DWORD>(std::size(path));
    // On success size holds the number of characters written, so the path is taken without its
    // NUL.
    return QueryFullProcessImageNameW(process, 0, path, &size) ? std::wstring(path, size) : std::wstring();
}

bool StartsWithFolder(const std::wstring& path, const wchar_t* folder, UINT length) {
    // The character after the folder must be a backslash, so a folder whose name merely begins the
    // same way does not match; a length of 0 never matches.
    return length > 0 && path.size() > length && _wcsnicmp(path.c_str(), folder, length) == 0 &&
           path[length] == L'\\';
}

// A program of the system's own: it lies in the system folder (or the one for 32-bit programs).
bool IsSystemProgram(const std::wstring& imagePath) {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A returned length of MAX_PATH or more means the folder did not fit and is not compared; a
    // system without the 32-bit folder returns 0 and so matches nothing.
    if (length < MAX_PATH && StartsWithFolder(imagePath, folder, length)) return true;
    length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    return length < MAX_PATH && StartsWithFolder(imagePath, folder, length);
}

// The file handle that a debug event hands to the debugger, to be closed by it.
win32::UniqueHandle EventFile(const DEBUG_EVENT& event) {
    switch (event.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT:
        // The handle is owned by the returned object and closed when the event has been dealt
        // with.
        return win32::UniqueHandle(event.u.CreateProcessInfo.hFile);
    case LOAD_DLL_DEBUG_EVENT:
        return win32::UniqueHandle(event.u.LoadDll.hFile);
    default:
        return {};
    }
}

// How a debug event of a process that is being let go is answered: as if no debugger were there.
DWORD PassOn(const DEBUG_EVENT& event) {
    const bool exception = event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                           event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT;
    // A breakpoint is continued; any other exception is left to the process's own handlers.
    return exception ? DBG_EXCEPTION_NOT_HANDLED : DBG_CONTINUE;
}

DebuggeeProcess Seen(DWORD processId, HANDLE process) {
    DebuggeeProcess seen;
    seen.processId = processId;
    seen.imagePath = ImagePath(process);
    seen.commandLine = RemoteCommandLine(process);
    return seen;
}

std::wstring Described(const DebuggeeProcess& process) {
    std::wstring line = std::to_wstring(process.processId) + L" " + process.imagePath + L" [" + process.commandLine + L"]";
    // Example: 1234 C:\x\a.exe [a.exe -q] ended 0.
    if (process.ended) line += L" ended " + std::to_wstring(process.exitCode);
    return line;
}

}  // namespace

DebugCapture::DebugCapture(const std::wstring& commandLine, bool followChildren, const std::wstring& workDir)
    : debugger_(&DebugCapture::Loop, this, commandLine, followChildren, workDir) {
    std::unique_lock<std::mutex> lock(mutex_);
    // On return Started and ProcessId already hold the outcome of CreateProcessW.
    changed_.wait(lock, [this] { return launched_; });
}

DebugCapture::~DebugCapture() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Loop sees this only when a wait for a debug event times out, so the join below can take
        // the 100 ms poll plus up to ten seconds for the debuggees to end.
        stop_ = true;
    }
    debugger_.join();
}

bool DebugCapture::Wait(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True only if every debuggee ended, or the launch failed, within the time.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_; });
}

std::vector<DebugString> DebugCapture::Strings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return strings_;
}

std::vector<ThreadNameNotice> DebugCapture::ThreadNames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threadNames_;
}

std::vector<DebuggeeProcess> DebugCapture::Processes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return processes_;
}

std::vector<DebuggeeProcess> DebugCapture::SystemProcesses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return systemProcesses_;
}

std::wstring DebugCapture::Listing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::wstring text = L"processes of the program:";
    for (const DebuggeeProcess& process : processes_) text += L"\n  " + Described(process);
    text += L"\nsystem processes let go:";
    for (const DebuggeeProcess& process : systemProcesses_) text += L"\n  " + Described(process);
    return text;
}

void DebugCapture::Loop(std::wstring commandLine, bool followChildren, std::wstring workDir) {
    // Debug events come only to the thread that started the debuggee, so it is started here.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // commandLine is a copy taken by value, made into the writable NUL-terminated buffer
    // CreateProcessW needs.
    commandLine.push_back(L'\0');
    const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                        followChildren ? DEBUG_PROCESS : DEBUG_ONLY_THIS_PROCESS, nullptr,
                                        workDir.empty() ? nullptr : workDir.c_str(), &startup, &info);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        launched_ = true;
        // When creation fails the capture counts as finished at once, so Wait returns true without
        // waiting.
        finished_ = !created;
        processId_ = created ? info.dwProcessId : 0;
    }
    changed_.notify_all();
    if (!created) return;
    // These handles from CreateProcessW are separate from the ones the debug events give and are
    // closed when Loop returns.
    const win32::UniqueHandle started(info.hProcess);
    const win32::UniqueHandle startedThread(info.hThread);

    std::map<DWORD, HANDLE> running;  // process handles the system gives the debugger, and closes
    std::set<DWORD> letGo;            // system processes, whose events may still be queued
    bool terminating = false;
    auto deadline = std::chrono::steady_clock::time_point::max();
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 100)) {
            bool stop = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stop = stop_;
            }
            // Termination is started once; each process still running is ended and the loop keeps
            // taking events until they have exited or ten seconds have passed.
            if (stop && !terminating) {
                terminating = true;
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                for (const auto& entry : running) TerminateProcess(entry.second, 0xDEAD);
            }
            if (terminating && std::chrono::steady_clock::now() > deadline) break;
            continue;
        }
        const win32::UniqueHandle file = EventFile(event);
        if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
            // The process started from the command line is never let go, even when its program
            // lies in the system folder.
            if (event.dwProcessId != info.dwProcessId && IsSystemProgram(ImagePath(event.u.CreateProcessInfo.hProcess))) {
                RecordSystemProcess(event.dwProcessId, event.u.CreateProcessInfo.hProcess);
                letGo.insert(event.dwProcessId);
                // The event is answered before the debugger detaches from the process.
                ContinueDebugEvent(event.dwProcessId, event.dwThreadId, PassOn(event));
                DebugActiveProcessStop(event.dwProcessId);
                continue;
            }
            // A process number that belonged to a process let go may come back for a process of
            // the program; its events must then be recorded.
            letGo.erase(event.dwProcessId);  // a number used again
        }
        // Events of a process let go that were queued before the detach are answered as if no
        // debugger were there.
        if (letGo.count(event.dwProcessId) != 0) {
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, PassOn(event));
            continue;
        }
        DWORD continueStatus = DBG_CONTINUE;
        if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
            running[event.dwProcessId] = event.u.CreateProcessInfo.hProcess;
            // A child that appears after termination has begun is ended too.
            if (terminating) TerminateProcess(event.u.CreateProcessInfo.hProcess, 0xDEAD);
        }
        const auto found = running.find(event.dwProcessId);
        Record(event, found != running.end() ? found->second : nullptr, continueStatus);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) running.erase(event.dwProcessId);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
        // Once the last followed process has exited nothing more is awaited; system processes let
        // go are not counted.
        if (running.empty()) break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void DebugCapture::RecordSystemProcess(DWORD processId, HANDLE process) {
    const DebuggeeProcess seen = Seen(processId, process);
    std::lock_guard<std::mutex> lock(mutex_);
    systemProcesses_.push_back(seen);
}

// What is read of the debuggee is read before the lock is taken: readers of the records wait
// only for the append, never for the debuggee's memory.
void DebugCapture::Record(const DEBUG_EVENT& event, HANDLE process, DWORD& continueStatus) {
    switch (event.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT: {
        DebuggeeProcess seen = Seen(event.dwProcessId, process);
        std::lock_guard<std::mutex> lock(mutex_);
        processes_.push_back(std::move(seen));
        break;
    }
    case EXIT_PROCESS_DEBUG_EVENT: {
        std::lock_guard<std::mutex> lock(mutex_);
        for (DebuggeeProcess& known : processes_) {
            // Every entry with that number is marked, since a number used again can appear more
            // than once in the list.
            if (known.processId == event.dwProcessId) {
                known.ended = true;
                known.exitCode = event.u.ExitProcess.dwExitCode;
            }
        }
        break;
    }
    case OUTPUT_DEBUG_STRING_EVENT: {
        const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
        const size_t length = info.nDebugStringLength;
        std::wstring text =
            info.fUnicode ? ReadRemoteWide(process, info.lpDebugStringData, length)
                          : win32::WideFromCodePage(ReadRemoteAnsi(process, info.lpDebugStringData, length), CP_ACP);
        std::lock_guard<std::mutex> lock(mutex_);
        strings_.push_back({event.dwProcessId, std::move(text)});
        break;
    }
    case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
        if (record.ExceptionCode == EXCEPTION_BREAKPOINT && event.u.Exception.dwFirstChance) {
            // Any other exception, the thread-name one included, is passed back unhandled so the
            // debuggee's own handling goes on.
            continueStatus = DBG_CONTINUE;  // the loader's breakpoint on attach
            break;
        }
        continueStatus = DBG_EXCEPTION_NOT_HANDLED;
        if (record.ExceptionCode == kThreadNameException && record.NumberParameters >= 3) {
            std::string name =
                ReadRemoteAnsi(process, reinterpret_cast<const void*>(record.ExceptionInformation[1]), 256);
            std::lock_guard<std::mutex> lock(mutex_);
            // The second parameter points at the name in the debuggee, read up to 256 characters,
            // and the third is taken as the thread id.
            threadNames_.push_back({event.dwProcessId, static_cast<DWORD>(record.ExceptionInformation[2]), std::move(name)});
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace testing_support
