/*
 * Runs each object's Execute on its own thread. The constructor creates that thread suspended, and
 * ThreadProc deletes the object once Execute returns when FreeOnTerminate is set.
 */
#include "TThread.h"

#include <process.h>

namespace mattivo {

// Passing this before the derived constructor has run works only because the thread waits
// suspended until Start.
TThread::TThread()
    : handle_(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &TThread::ThreadProc, this, CREATE_SUSPENDED, nullptr))) {}

bool TThread::Start() { return handle_ && ResumeThread(handle_.Get()) != static_cast<DWORD>(-1); }

win32::UniqueHandle TThread::DuplicateThreadHandle() const {
    HANDLE copy = nullptr;
    // The copy carries only SYNCHRONIZE, which is enough to wait on.
    if (!handle_ || !DuplicateHandle(GetCurrentProcess(), handle_.Get(), GetCurrentProcess(), &copy, SYNCHRONIZE,
                                     FALSE, 0)) {
        return {};
    }
    return win32::UniqueHandle(copy);
}

unsigned __stdcall TThread::ThreadProc(void* self) {
    auto* thread = static_cast<TThread*>(self);
    thread->Execute();
    if (thread->freeOnTerminate_) delete thread;
    return 0;
}

}  // namespace mattivo
