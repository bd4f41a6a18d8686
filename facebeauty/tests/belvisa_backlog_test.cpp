// One-way events while the engine does not read: what waits to be written stays bounded, an
// event call waits for room and then gives its event up, and while the engine reads again no
// event is lost.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "QtMessageCapture.h"
#include "ShortWaits.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// AddressSanitizer keeps freed memory aside (its quarantine, which the sanitizer test preset
// holds to 16 MiB) and adds its own to each allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kSanitizerBytes = 32 * 1024 * 1024;
#else
constexpr qint64 kSanitizerBytes = 0;
#endif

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

// Makes the engine of the session read nothing until `readAgain` is called.
class StalledEngine {
public:
    explicit StalledEngine(const EngineSession& session) : m_file(session.path(QStringLiteral("read-again"))) {
        qputenv("BELVISAHOST_READ_WHEN", m_file.toUtf8());
    }
    ~StalledEngine() { qunsetenv("BELVISAHOST_READ_WHEN"); }
    StalledEngine(const StalledEngine&) = delete;
    StalledEngine& operator=(const StalledEngine&) = delete;

    void readAgain() const {
        QFile file(m_file);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }

private:
    QString m_file;
};

TEST(BelvisaBacklog, AnEngineThatStopsReadingCostsAWaitAndOneEventNotMemory) {
    EngineSession session;
    const StalledEngine stalled(session);
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    const QtMessageCapture givenUp(QStringLiteral("gives up an event"));
    const qint64 residentBefore = ResidentBytes();
    // Far more than the bound and the system's buffers together hold.
    constexpr int kMostEvents = 400000;
    // Until an event call has given its event up: a call slowed by a busy machine goes on.
    int sent = 0;
    std::chrono::steady_clock::duration longest{};
    while (sent < kMostEvents && givenUp.lines().isEmpty()) {
        longest = std::max(longest, TimedFaceParameterEvent(sent++));
    }
    const qint64 growth = ResidentBytes() - residentBefore;
    EXPECT_LT(sent, kMostEvents) << "no event call ever gave up";
    EXPECT_GE(longest, short_waits::kAnswer - 100ms);
    EXPECT_EQ(givenUp.lines().size(), 1);
    EXPECT_LT(growth, 48 * 1024 * 1024 + kSanitizerBytes) << sent << " events";
}

TEST(BelvisaBacklog, NoEventIsLostWhileTheEngineReads) {
    // The engine reads nothing until an event call has waited for room a while, then
    // everything: the calls wait meanwhile, and every event arrives. The wait for room is a
    // request's: long here, so that an engine slowed by a busy machine still counts as reading.
    const short_waits::LongerAnswerWait longer(30s);
    EngineSession session;
    const StalledEngine stalled(session);
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    constexpr int kEvents = 100000;
    std::atomic<int> sent{0};
    std::atomic<bool> done{false};
    std::atomic<bool> sawAWait{false};
    std::thread watcher([&] {
        // A count that stands still while the sender runs: its event call waits for room.
        int last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            const int now = sent;
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > 300ms) {
                sawAWait = true;
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        stalled.readAgain();
    });
    for (int i = 0; i < kEvents; ++i) {
        TimedFaceParameterEvent(i);
        ++sent;
    }
    done = true;
    watcher.join();
    EXPECT_TRUE(sawAWait) << "the events never waited for room: the test shows nothing";
    EXPECT_TRUE(session.waitForFrames(kEvents, 60s));
    const QByteArrayList frames = session.receivedFrames();
    ASSERT_EQ(frames.size(), kEvents);
    EXPECT_TRUE(frames.back().contains(R"("index":99999)")) << frames.back().constData();
}

}  // namespace
