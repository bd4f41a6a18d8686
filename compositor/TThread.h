#pragma once
#include "win32/UniqueHandle.h"

namespace mattivo {

// A thread object in the classic shape: created suspended, started by Start, its body the
// overridden Execute; with FreeOnTerminate set, the object deletes itself when Execute ends,
// so it must then have been made with new and nobody may touch it after Start. Without
// FreeOnTerminate the owner must not destroy it while Execute runs.
class TThread {
public:
    virtual ~TThread() = default;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void SetFreeOnTerminate(bool value) { freeOnTerminate_ = value; }
    // Resumes the suspended thread; false when it could not be created.
    bool Start();
    // A handle of the caller's own that is signalled when the thread has ended; to be taken
    // before Start, while the object surely exists.
    win32::UniqueHandle DuplicateThreadHandle() const;

protected:
    TThread();
    virtual void Execute() = 0;

private:
    static unsigned __stdcall ThreadProc(void* self);

    win32::UniqueHandle handle_;
    bool freeOnTerminate_ = false;
};

}  // namespace mattivo
