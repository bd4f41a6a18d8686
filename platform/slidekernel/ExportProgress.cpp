/*
 * Serves progress values under one lock, either the last reported one or, when a script is set,
 * the scripted values in turn.
 */
#include "ExportProgress.h"

namespace slidekernel {

double ExportProgress::Poll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (script_.empty()) return percent_;
    // Once the script is used up, every later poll repeats its last value.
    if (nextScripted_ >= script_.size()) return script_.back();
    const double value = script_[nextScripted_++];
    // Wakes WaitForScript only when the final scripted value has just been handed out.
    if (nextScripted_ == script_.size()) scriptPolled_.notify_all();
    return value;
}

void ExportProgress::Report(double percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    percent_ = percent;
}

void ExportProgress::WaitForScript(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    // With no script the condition holds at once and the wait returns immediately.
    scriptPolled_.wait_for(lock, bound, [this] { return nextScripted_ >= script_.size(); });
}

}  // namespace slidekernel
