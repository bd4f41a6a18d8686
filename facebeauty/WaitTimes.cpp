/*
 * Keeps the two wait times, in milliseconds, as atomics that any thread may read while a test
 * stores new ones; each value is read and stored alone, so relaxed ordering is used.
 */
#include "WaitTimes.h"

#include <atomic>

namespace wait_times {
namespace {

std::atomic<int> g_connectAttemptMs{30000};
std::atomic<int> g_answerMs{30000};

}  // namespace

int connectAttemptMs() {
    return g_connectAttemptMs.load(std::memory_order_relaxed);
}

int answerMs() {
    return g_answerMs.load(std::memory_order_relaxed);
}

void shortenForTests(int connectAttemptMs, int answerMs) {
    g_connectAttemptMs.store(connectAttemptMs, std::memory_order_relaxed);
    g_answerMs.store(answerMs, std::memory_order_relaxed);
}

}  // namespace wait_times
