/*
 * A per-thread flag and a process-wide flag together decide whether a call is refused.
 */
#include "LibraryThreads.h"

#include <atomic>

namespace library_threads {
namespace {

// False on every thread until that thread calls MarkOwn.
thread_local bool t_own = false;
std::atomic<bool> g_stopped{false};

}  // namespace

void MarkOwn() {
    t_own = true;
}

void MarkStopped() {
    g_stopped.store(true);
}

bool RefusesCallHere() {
    return t_own || g_stopped.load();
}

}  // namespace library_threads
