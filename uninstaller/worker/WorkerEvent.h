#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// What the runner's monitor thread hands to the main window: posted as WM_WORKER_EVENT with the
// record's address in the second parameter. The record stays its poster's until the window takes
// it through that poster (WorkerEventPoster).
struct WorkerEvent {
    int32_t code;
    double value;
    std::wstring text;
};

constexpr UINT WM_WORKER_EVENT = WM_USER + 1001;

// A progress fraction as the bar's value: times 100, cut towards zero, within 0..100.
int ProgressPercent(double fraction);
