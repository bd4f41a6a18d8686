#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace slidekernel {

// The progress of one virtual video's export, in percent. The export thread reports while
// another thread polls through the same handle, so every access takes the lock.
// Progress is 0 before an export, rises with the frames written, is exactly 100 once the output
// file is complete and -1 after a failed export.
// A scripted sequence (for tests) replaces the reported values: each poll returns the next
// value and the last one stays.
class ExportProgress {
public:
    explicit ExportProgress(std::vector<double> script = {}) : script_(std::move(script)) {}

    double Poll();
    void Report(double percent);
    bool Scripted() const { return !script_.empty(); }
    // Waits, at most `bound`, until every scripted value has been polled.
    void WaitForScript(std::chrono::milliseconds bound);

private:
    std::mutex mutex_;
    std::condition_variable scriptPolled_;
    const std::vector<double> script_;
    size_t nextScripted_ = 0;
    double percent_ = 0;
};

}  // namespace slidekernel
