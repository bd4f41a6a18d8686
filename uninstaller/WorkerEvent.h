#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

// What the runner's monitor thread hands to the main window: posted as WM_WORKER_EVENT with
// the record in the second parameter; the window owns and frees it from then on.
struct WorkerEvent {
    int32_t code;
    double value;
    std::wstring text;
};

constexpr UINT WM_WORKER_EVENT = WM_USER + 1001;

// Posts a new record to `window` while it is still a window; on the monitor thread. A full
// queue is waited out as long as the window exists. True when the record was posted.
bool PostWorkerEvent(HWND window, int32_t code, double value, const wchar_t* text);
// The receiver's hold on a posted record (null for a null parameter).
std::unique_ptr<WorkerEvent> TakeWorkerEvent(LPARAM lParam);
// A progress fraction as the bar's value: times 100, cut towards zero, within 0..100.
int ProgressPercent(double fraction);
