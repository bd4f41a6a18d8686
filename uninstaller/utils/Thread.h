#pragma once
#include <windows.h>

#include "win32/UniqueHandle.h"

#include <functional>
#include <string>

namespace Utils {

// Gives a thread a name in an attached debugger; harmless without one.
void SetThreadDebugName(DWORD threadId, const char* name);

// A named thread, created suspended: the owner resumes it with ResumeThread on Handle() and must
// do so before destroying the object, whose destructor waits for the thread without a time limit.
class Thread {
public:
    using Callable = std::function<unsigned int(void*)>;

    Thread(Callable callable, void* parameter, const wchar_t* name);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    HANDLE Handle() const { return m_handle.Get(); }
    DWORD Id() const { return m_threadId; }

private:
    static unsigned int __stdcall CallBack(void* self);

    unsigned int m_threadId = 0;
    win32::UniqueHandle m_handle;
    Callable m_callable;
    void* m_parameter;
    std::wstring m_name;
};

}  // namespace Utils
