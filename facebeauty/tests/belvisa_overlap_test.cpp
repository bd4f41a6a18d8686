// Start and close calls that a careless host makes on two threads at once: they must not crash
// the host, and afterwards the library must be connected to the engine of the call that ran
// last. Each instance runs in a process of its own under ctest, so that the first round of
// each meets the first start of a process, which makes the application object.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "QtMessageCapture.h"
#include "ShortWaits.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Rounds per process; a start and a close at once cost less than two starts.
constexpr int kStartRounds = 8;
constexpr int kStartAndCloseRounds = 30;

// The engine answers "faceNum" with its x start argument, which tells the engines apart.
QJsonObject ScriptWithEngineX() {
    return {{"faceNum", QJsonObject{{"dataFromArgument", 1}}}};
}

// The x argument of the engine that started last, from the journal's "arguments" lines.
int LastEngineX(const EngineSession& session) {
    const QByteArrayList starts = session.startArguments();
    return starts.isEmpty() ? -1 : starts.last().split(' ').value(2).toInt();
}

// Runs both calls on threads of their own, let go at the same moment.
void AtOnce(const std::function<void()>& first, const std::function<void()>& second) {
    std::atomic<int> ready{0};
    const auto run = [&ready](const std::function<void()>& call) {
        ++ready;
        while (ready < 2) {
            std::this_thread::yield();
        }
        call();
    };
    std::thread one(run, first);
    std::thread two(run, second);
    one.join();
    two.join();
}

class BelvisaOverlapTest : public testing::TestWithParam<int> {};

TEST_P(BelvisaOverlapTest, TwoStartsAtOnce) {
    EngineSession session(ScriptWithEngineX());
    for (int round = 0; round < kStartRounds; ++round) {
        const int x = 100 + 2 * round;
        AtOnce([x] { EXPECT_EQ(apiFaceBeautyStartEXE(0, x, 0, 320, 240), 1); },
               [x] { EXPECT_EQ(apiFaceBeautyStartEXE(0, x + 1, 0, 320, 240), 1); });
        const int last = LastEngineX(session);
        ASSERT_TRUE(last == x || last == x + 1) << "round " << round << ": " << last;
        EXPECT_EQ(apiFaceBeautyGetFaceNumber(), last) << "round " << round;
    }
}

TEST_P(BelvisaOverlapTest, StartAndCloseAtOnce) {
    EngineSession session(ScriptWithEngineX());
    for (int round = 0; round < kStartAndCloseRounds; ++round) {
        const int x = 100 + round;
        QtMessageCapture debug;
        AtOnce([x] { EXPECT_EQ(apiFaceBeautyStartEXE(0, x, 0, 320, 240), 1); },
               [] { EXPECT_EQ(apiFaceBeautyCloseEXE(), 1); });
        // Which call ran last: the start call's connection wait ends it, the close call's trace
        // of its end ends the other.
        const QStringList lines = debug.lines();
        const bool startLast = lines.lastIndexOf(QStringLiteral("[TCP client] connected.")) >
                               lines.lastIndexOf(QStringLiteral("closeProcess end."));
        EXPECT_EQ(apiFaceBeautyGetFaceNumber(), startLast ? x : 0)
            << "round " << round << (startLast ? ": start ran last" : ": close ran last");
    }
}

INSTANTIATE_TEST_SUITE_P(Processes, BelvisaOverlapTest, testing::Range(0, 3));

}  // namespace
