#pragma once
#include "WorkerEvent.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// Hands the runner's events from the monitor thread to the main window. Every program of the
// user can post WM_WORKER_EVENT to the window with a parameter of its choosing, so a record is
// never handed over by the message alone: the poster keeps each record it posted, in posting
// order, and the window gets one only when the message names the oldest of them. Any other
// value is no record and is never read.
//
// Progress events coalesce: at most one waits, and the window reads the newest value when it
// takes it. The records held are bounded: with `limit` of them waiting, the monitor thread waits
// until the window takes one, as long as the window exists, so no event is lost while it does.
class WorkerEventPoster {
public:
    static constexpr size_t kDefaultLimit = 1024;

    explicit WorkerEventPoster(size_t limit = kDefaultLimit);
    WorkerEventPoster(const WorkerEventPoster&) = delete;
    WorkerEventPoster& operator=(const WorkerEventPoster&) = delete;

    // On the monitor thread.
    void Post(HWND window, int32_t code, double value, const wchar_t* text);
    // On the window's thread: the record that a WM_WORKER_EVENT's second parameter names, when
    // the poster still holds it as its oldest; null for every other value.
    std::unique_ptr<WorkerEvent> Take(LPARAM lParam);
    // Records posted and not yet taken.
    size_t Held() const;

private:
    void Drop(const WorkerEvent* record);

    const size_t m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<std::unique_ptr<WorkerEvent>> m_held;  // oldest first
    WorkerEvent* m_waitingProgress = nullptr;         // the progress record among them, if any
};
