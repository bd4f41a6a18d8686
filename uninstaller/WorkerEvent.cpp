#include "WorkerEvent.h"

namespace {

// How long the monitor thread waits before it posts again into a full queue.
constexpr DWORD kFullQueueRetryMs = 20;

}  // namespace

bool PostWorkerEvent(HWND window, int32_t code, double value, const wchar_t* text) {
    auto event = std::make_unique<WorkerEvent>(WorkerEvent{code, value, text != nullptr ? text : L""});
    // A thread's queue holds a bounded number of posted messages; the window drains it, so a post
    // that found it full succeeds later. A record the queue did not take would be nobody's.
    while (IsWindow(window)) {
        if (PostMessageW(window, WM_WORKER_EVENT, 0, reinterpret_cast<LPARAM>(event.get()))) {
            event.release();
            return true;
        }
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) break;
        Sleep(kFullQueueRetryMs);
    }
    return false;
}

std::unique_ptr<WorkerEvent> TakeWorkerEvent(LPARAM lParam) {
    return std::unique_ptr<WorkerEvent>(reinterpret_cast<WorkerEvent*>(lParam));
}

int ProgressPercent(double fraction) {
    // Held within the bar's range first: a wild value (or NaN) from the worker must not
    // overflow the conversion.
    if (!(fraction > 0.0)) return 0;
    if (fraction >= 1.0) return 100;
    return static_cast<int>(fraction * 100.0);
}
