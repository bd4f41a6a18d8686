#include "Thread.h"

#include "DebugLog.h"
#include "StringUtils.h"

#include <process.h>

#include <string>

namespace Utils {

namespace {

constexpr DWORD kSetThreadNameException = 0x406D1388;

// The source lines that the thread body's log lines bear, fixed whatever this file's layout.
constexpr int kThreadBeginLogLine = 101;
constexpr int kThreadEndLogLine = 107;

// The record a debugger reads from the thread-naming exception.
struct ThreadNameInfo {
    ULONG_PTR type;  // always 0x1000
    ULONG_PTR name;
    ULONG_PTR threadId;
    ULONG_PTR flags;
};

LONG WINAPI SwallowThreadName(EXCEPTION_POINTERS* pointers) {
    return pointers->ExceptionRecord->ExceptionCode == kSetThreadNameException ? EXCEPTION_CONTINUE_EXECUTION
                                                                              : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void SetThreadDebugName(DWORD threadId, const char* name) {
    const ThreadNameInfo info{0x1000, reinterpret_cast<ULONG_PTR>(name), threadId, 0};
    // A debugger reads the name when the exception is first raised; without one the exception
    // would end the process, so a first vectored handler takes it out of the search. gcc has no
    // __try, which is why this is not a frame-based handler.
    PVOID handler = AddVectoredExceptionHandler(1, &SwallowThreadName);
    if (handler == nullptr) return;  // unnamed rather than an unhandled exception
    RaiseException(kSetThreadNameException, 0, sizeof(info) / sizeof(ULONG_PTR),
                   reinterpret_cast<const ULONG_PTR*>(&info));
    RemoveVectoredExceptionHandler(handler);
}

Thread::Thread(Callable callable, void* parameter, const wchar_t* name)
    : m_callable(std::move(callable)), m_parameter(parameter), m_name(name != nullptr ? name : L"") {
    m_handle = win32::UniqueHandle(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &Thread::CallBack, this, CREATE_SUSPENDED, &m_threadId)));
    if (!m_handle.Valid()) return;
    // Named while still suspended, so the debugger knows it from its first instruction.
    const std::string debugName =
        m_name.empty() ? "t" + std::to_string(m_threadId) : WideToAnsiString(m_name);
    SetThreadDebugName(m_threadId, debugName.c_str());
}

Thread::~Thread() {
    if (m_handle.Valid()) WaitForSingleObject(m_handle.Get(), INFINITE);
    m_handle.Reset();
    m_threadId = static_cast<unsigned int>(-1);
    m_name.clear();
    m_callable = nullptr;
}

unsigned int __stdcall Thread::CallBack(void* self) {
    Thread* thread = static_cast<Thread*>(self);
    CLEARVO_LOG(L"Utils::Thread::CallBack", kThreadBeginLogLine, L"THREAD BEGIN\r\n");
    thread->m_callable(thread->m_parameter);
    CLEARVO_LOG(L"Utils::Thread::CallBack", kThreadEndLogLine, L"THREAD END\r\n");
    // Returning ends the thread through _endthreadex(0) after this frame has unwound; calling it
    // here would end the thread inside the frame.
    return 0;
}

}  // namespace Utils
