#pragma once

#include "WaitTimes.h"

#include <chrono>

// The library's waits as the tests that link its code set them: long enough for the engine
// stand-in to come up on a busy machine, short enough that waiting one out takes seconds.
namespace short_waits {

constexpr std::chrono::milliseconds kConnectAttempt{4000};
constexpr std::chrono::milliseconds kAnswer{3000};
// The most that a call which should not wait may take on a loaded machine, under the
// sanitizers too: one that waited out an attempt or an answer takes longer.
constexpr std::chrono::milliseconds kAtOnce = kAnswer - std::chrono::milliseconds(500);

namespace {
// Set before any test of the program runs.
[[maybe_unused]] const bool kSet = (wait_times::shortenForTests(static_cast<int>(kConnectAttempt.count()),
                                                                static_cast<int>(kAnswer.count())),
                                    true);
}  // namespace

// A longer answer time while it lives, for a test whose answer comes behind a slow flood.
class LongerAnswerWait {
public:
    explicit LongerAnswerWait(std::chrono::milliseconds answer) {
        wait_times::shortenForTests(static_cast<int>(kConnectAttempt.count()), static_cast<int>(answer.count()));
    }
    ~LongerAnswerWait() {
        wait_times::shortenForTests(static_cast<int>(kConnectAttempt.count()), static_cast<int>(kAnswer.count()));
    }
    LongerAnswerWait(const LongerAnswerWait&) = delete;
    LongerAnswerWait& operator=(const LongerAnswerWait&) = delete;
};

}  // namespace short_waits
