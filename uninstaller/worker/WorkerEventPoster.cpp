#include "WorkerEventPoster.h"

#include "UninstallWorker.h"

#include <chrono>

namespace {

// How long the monitor thread waits before it posts again into a full message queue.
constexpr DWORD kFullQueueRetryMs = 20;
// How often a monitor thread that waits for room looks whether the window is still there.
constexpr std::chrono::milliseconds kWindowRecheck{50};

// A thread's queue holds a bounded number of posted messages; the window drains it, so a post
// that found it full succeeds later. True when the message was posted.
bool PostEventMessage(HWND window, const WorkerEvent* record) {
    while (IsWindow(window)) {
        if (PostMessageW(window, WM_WORKER_EVENT, 0, reinterpret_cast<LPARAM>(record))) return true;
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) break;
        Sleep(kFullQueueRetryMs);
    }
    return false;
}

}  // namespace

WorkerEventPoster::WorkerEventPoster(size_t limit) : m_limit(limit > 0 ? limit : 1) {}

void WorkerEventPoster::Post(HWND window, int32_t code, double value, const wchar_t* text) {
    const WorkerEvent* record = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (code == kEventProgress && m_waitingProgress != nullptr) {
            m_waitingProgress->value = value;  // the waiting record carries it
            return;
        }
        while (m_held.size() >= m_limit) {
            if (!IsWindow(window)) return;
            m_taken.wait_for(lock, kWindowRecheck);
        }
        m_held.push_back(std::make_unique<WorkerEvent>(WorkerEvent{code, value, text != nullptr ? text : L""}));
        record = m_held.back().get();
        if (code == kEventProgress) m_waitingProgress = m_held.back().get();
    }
    if (!PostEventMessage(window, record)) Drop(record);
}

std::unique_ptr<WorkerEvent> WorkerEventPoster::Take(LPARAM lParam) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compared as a number: the parameter is read as a record only once it is known to be one.
    // Only the oldest is taken, so a message that names a later record ahead of its turn cannot
    // change the order in which the window sees the run's events.
    if (m_held.empty() || reinterpret_cast<LPARAM>(m_held.front().get()) != lParam) return nullptr;
    std::unique_ptr<WorkerEvent> record = std::move(m_held.front());
    m_held.pop_front();
    if (record.get() == m_waitingProgress) m_waitingProgress = nullptr;
    m_taken.notify_one();
    return record;
}

size_t WorkerEventPoster::Held() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size();
}

// A record whose message never reached the window is nobody's to take.
void WorkerEventPoster::Drop(const WorkerEvent* record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->get() != record) continue;
        if (record == m_waitingProgress) m_waitingProgress = nullptr;
        m_held.erase(it);
        m_taken.notify_one();
        return;
    }
}
