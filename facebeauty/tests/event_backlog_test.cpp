// The room of the event backlog: a waiting event call gets room as soon as its own event fits.
#include "EventBacklog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Waits until `count()` gives `wanted`, up to `limit`.
template <typename Count>
bool Reaches(Count count, int wanted, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (count() != wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return count() == wanted;
}

bool ReachesCount(const std::atomic<int>& count, int wanted, std::chrono::milliseconds limit) {
    return Reaches([&count] { return count.load(); }, wanted, limit);
}

bool ReachesWaiting(const EventBacklog& backlog, int wanted) {
    return Reaches([&backlog] { return backlog.waiting(); }, wanted, 60s);
}

TEST(EventBacklog, AWaiterGetsRoomAsSoonAsItsEventFits) {
    constexpr qint64 kLimit = 1000;
    constexpr qint64 kEvent = 100;
    // Far beyond the waits below: a waiter that is not woken gets its room only when it
    // looks again at its deadline.
    constexpr int kWaitMs = 120000;
    constexpr auto kWoken = 30s;
    EventBacklog backlog(kLimit);
    ASSERT_TRUE(backlog.reserve(kLimit, 0));
    std::atomic<int> reserved{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 8; ++i) {
        senders.emplace_back([&] {
            if (backlog.reserve(kEvent, kWaitMs)) {
                ++reserved;
            }
        });
    }
    // Room for one event, then for three more, then for the last four, each time while the
    // others wait: exactly that many waiters go on.
    ASSERT_TRUE(ReachesWaiting(backlog, 8));
    backlog.release(kEvent);
    EXPECT_TRUE(ReachesCount(reserved, 1, kWoken));
    ASSERT_TRUE(ReachesWaiting(backlog, 7));
    backlog.release(3 * kEvent);
    EXPECT_TRUE(ReachesCount(reserved, 4, kWoken));
    ASSERT_TRUE(ReachesWaiting(backlog, 4));
    backlog.release(4 * kEvent);
    EXPECT_TRUE(ReachesCount(reserved, 8, kWoken));
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(reserved.load(), 8);
}

TEST(EventBacklog, AnEventLargerThanTheRoomWaitsForAnEmptyBacklog) {
    EventBacklog backlog(1000);
    ASSERT_TRUE(backlog.reserve(10, 0));
    std::atomic<int> reserved{0};
    std::thread sender([&] {
        if (backlog.reserve(5000, 120000)) {
            ++reserved;
        }
    });
    ASSERT_TRUE(ReachesWaiting(backlog, 1));
    backlog.release(10);
    EXPECT_TRUE(ReachesCount(reserved, 1, 30s));
    sender.join();
    EXPECT_FALSE(backlog.reserve(1, 0)) << "the large event holds the whole room";
}

TEST(EventBacklog, AWaiterGivesUpAtItsDeadline) {
    EventBacklog backlog(1000);
    ASSERT_TRUE(backlog.reserve(1000, 0));
    EXPECT_FALSE(backlog.reserve(1, 50));
    backlog.release(1);
    EXPECT_TRUE(backlog.reserve(1, 0));
}

}  // namespace
