// Many host threads with requests waiting at once, answered out of order and several to a
// write: every answer must reach the request that it belongs to.
#include "BelvisaApi.h"
#include "EngineSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRequestsPerThread = 60;

TEST(BelvisaLoad, EveryAnswerReachesItsOwnRequest) {
    // The engine holds facePos answers until one request of every thread waits, then writes
    // them all in one write, the latest first; its coordinates follow the request's index.
    EngineSession session(QJsonObject{{"facePos", QJsonObject{{"batch", kThreads}}}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    std::atomic<int> wrong{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([t, &wrong] {
            for (int k = 0; k < kRequestsPerThread; ++k) {
                const int index = t * 1000 + k;
                const FacePosition position = apiFaceBeautyGetFacePosition(index);
                const float base = static_cast<float>(index * 4);
                if (position.left != base || position.top != base + 1 || position.right != base + 2 ||
                    position.bottom != base + 3) {
                    ++wrong;
                }
                // Events from the same threads go out between the requests.
                apiFaceBeautySetBeautyBlurIntensity(index);
            }
        });
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // The last events of each thread may still be on their way.
    EXPECT_TRUE(session.waitForFrames(2 * kThreads * kRequestsPerThread, std::chrono::seconds(10)));
    EXPECT_EQ(session.receivedFrames().size(), 2 * kThreads * kRequestsPerThread);
}

}  // namespace
