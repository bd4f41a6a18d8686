// Runs the stand-in worker (built in <build>/tests) writing one line of 2.5 to 100 MB, progress
// drawn with bare carriage returns and no line feed, then a success line; prints how long the
// runner took from its start to the success event. That time includes the worker making its
// bytes and writing them through the pipe. Ends with 1 when a run never reached success.
#include "worker/UninstallWorker.h"

#include "testing/PeerPath.h"
#include "testing/TempFolder.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

using namespace testing_support;

namespace {

// Seconds from the runner's start to its success event; negative when none came in time.
double TimeOneRun(const std::wstring& worker, const TempFolder& install, size_t tenthsOfMb) {
    const std::string unit = "Progress=0.5\\r";  // 13 bytes once unescaped
    const size_t repeats = tenthsOfMb * 100000 / 13;
    WriteFileBytes(install / L"script.txt",
                   "repeat " + std::to_string(repeats) + " " + unit + "\nout \\nState=Success\\n\n");
    std::mutex mutex;
    std::condition_variable done;
    bool succeeded = false;
    const auto start = std::chrono::steady_clock::now();
    auto end = start;
    {
        UninstallWorker runner(
            [&](int32_t code, double value, const wchar_t*) {
                if (code != kEventDone || value != 0.0) return;
                std::lock_guard<std::mutex> lock(mutex);
                end = std::chrono::steady_clock::now();
                succeeded = true;
                done.notify_all();
            },
            worker.c_str(), install.Path().c_str());
        runner.Start();
        std::unique_lock<std::mutex> lock(mutex);
        done.wait_for(lock, std::chrono::minutes(10), [&] { return succeeded; });
    }
    return succeeded ? std::chrono::duration<double>(end - start).count() : -1.0;
}

}  // namespace

int wmain() {
    TempFolder install;
    const std::wstring worker = install / L"worker.exe";
    if (!CopyFileW(PeerPath(L"..\\tests\\clearvo_test_worker.exe").c_str(), worker.c_str(), FALSE)) {
        std::fprintf(stderr, "the stand-in worker is missing: build the tests first\n");
        return 1;
    }
    for (size_t tenthsOfMb : {25u, 50u, 100u, 1000u}) {
        const double seconds = TimeOneRun(worker, install, tenthsOfMb);
        if (seconds < 0) {
            std::fprintf(stderr, "%.1f MB without a line feed: the run never reported success, no figure\n",
                         tenthsOfMb / 10.0);
            return 1;
        }
        std::printf("%6.1f MB without a line feed: %.2f s from start to success\n", tenthsOfMb / 10.0, seconds);
        std::fflush(stdout);
    }
    return 0;
}
