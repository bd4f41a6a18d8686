#include "WorkerEventPoster.h"

#include "UninstallWorker.h"

void WorkerEventPoster::Post(HWND window, int32_t code, double value, const wchar_t* text) {
    if (code != kEventProgress) {
        PostWorkerEvent(window, code, value, text);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_newestProgress = value;
        // Posting 0.2, 0.4 and then 0.6 before the window takes any sends one record, which is
        // then read as 0.6.
        if (m_progressWaiting) return;  // the waiting record carries the value
        m_progressWaiting = true;
    }
    // A failed post clears the flag, so the next progress value is posted afresh.
    if (!PostWorkerEvent(window, code, value, L"")) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progressWaiting = false;
    }
}

std::unique_ptr<WorkerEvent> WorkerEventPoster::Take(LPARAM lParam) {
    std::unique_ptr<WorkerEvent> event = TakeWorkerEvent(lParam);
    if (event && event->code == kEventProgress) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Takes the newest value and clears the flag, so a later progress value posts a new
        // record.
        if (m_progressWaiting) event->value = m_newestProgress;
        m_progressWaiting = false;
    }
    return event;
}
