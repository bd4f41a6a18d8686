// One-way events while the engine does not read: what waits to be written stays bounded, an
// event call waits for room and then gives its event up, and while the engine reads again no
// event is lost.
#include "BelvisaApi.h"
#include "DebugCapture.h"
#include "EngineSession.h"
#include "ShortWaits.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The resident memory of this process, in bytes.
qint64 ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

// An event of about 300 bytes, as the face parameters are.
std::chrono::steady_clock::duration TimedFaceParameterEvent(int index) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautySetFaceParameter(index, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13), 1);
    return std::chrono::steady_clock::now() - started;
}

TEST(BelvisaBacklog, AnEngineThatStopsReadingCostsAWaitAndOneEventNotMemory) {
    qputenv("BELVISAHOST_READ_PAUSE_MS", "600000");
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    qunsetenv("BELVISAHOST_READ_PAUSE_MS");
    const DebugCapture givenUp(QStringLiteral("gives up an event"));
    const qint64 residentBefore = ResidentBytes();
    // Far more than the bound and the system's buffers together hold.
    constexpr int kMostEvents = 400000;
    int sent = 0;
    std::chrono::steady_clock::duration longest{};
    while (sent < kMostEvents && longest < 1s) {
        longest = std::max(longest, TimedFaceParameterEvent(sent++));
    }
    const qint64 growth = ResidentBytes() - residentBefore;
    EXPECT_LT(sent, kMostEvents) << "no event call ever waited";
    EXPECT_GE(longest, short_waits::kAnswer - 100ms);
    EXPECT_LT(longest, short_waits::kAnswer + 2s);
    EXPECT_EQ(givenUp.lines().size(), 1);
    EXPECT_LT(growth, 48 * 1024 * 1024) << sent << " events";
}

TEST(BelvisaBacklog, NoEventIsLostWhileTheEngineReads) {
    // The engine reads nothing for a while, then everything: the event calls wait for room
    // meanwhile, and every event arrives.
    qputenv("BELVISAHOST_READ_PAUSE_MS", "1500");
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    qunsetenv("BELVISAHOST_READ_PAUSE_MS");
    constexpr int kEvents = 100000;
    std::chrono::steady_clock::duration longest{};
    for (int i = 0; i < kEvents; ++i) {
        longest = std::max(longest, TimedFaceParameterEvent(i));
    }
    EXPECT_GE(longest, 300ms) << "the events never waited for room: the test shows nothing";
    EXPECT_TRUE(session.waitForFrames(kEvents, 60s));
    const QByteArrayList frames = session.receivedFrames();
    ASSERT_EQ(frames.size(), kEvents);
    EXPECT_TRUE(frames.back().contains(R"("index":99999)")) << frames.back().constData();
}

}  // namespace
