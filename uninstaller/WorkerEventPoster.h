#pragma once
#include "WorkerEvent.h"

#include <cstdint>
#include <memory>
#include <mutex>

// Hands the runner's events from the monitor thread to the main window without flooding its
// queue. Progress events coalesce: at most one waits in the queue, and the window reads the
// newest value when it takes it. Every other event is posted as PostWorkerEvent does, which
// waits out a full queue, so none is lost while the window exists.
class WorkerEventPoster {
public:
    // On the monitor thread.
    void Post(HWND window, int32_t code, double value, const wchar_t* text);
    // On the window's thread: takes over the record of a WM_WORKER_EVENT (null for a null
    // parameter); the waiting progress record comes with the newest value.
    std::unique_ptr<WorkerEvent> Take(LPARAM lParam);

private:
    std::mutex m_mutex;
    bool m_progressWaiting = false;  // a progress record is in the queue
    double m_newestProgress = 0.0;
};
