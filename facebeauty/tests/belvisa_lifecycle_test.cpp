// Start and close calls: when events go out, what requests get while unconnected, the engine's
// command line, repeated starts, the start call's trace file and the connection count.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "OwnProcess.h"
#include "QtMessageCapture.h"
#include "ShortWaits.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

QByteArray EventOf(const QByteArray& frame) {
    const QByteArray text = FrameText(frame);
    const int at = text.indexOf("\"event\":\"");
    return at < 0 ? QByteArray() : text.mid(at + 9, text.indexOf('"', at + 9) - at - 9);
}

QByteArrayList EventsOf(const QByteArrayList& frames) {
    QByteArrayList events;
    for (const QByteArray& frame : frames) {
        events.append(EventOf(frame));
    }
    return events;
}

// Keeps every processor busy while it lives, as other programs on a loaded machine do.
class BusyMachine {
public:
    BusyMachine() {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
            m_spinners.emplace_back([this] {
                unsigned long long spins = 0;
                while (!m_stop.load(std::memory_order_relaxed)) {
                    ++spins;
                }
                m_spins += spins;
            });
        }
    }
    ~BusyMachine() {
        m_stop = true;
        for (std::thread& spinner : m_spinners) {
            spinner.join();
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long long> m_spins{0};
    std::vector<std::thread> m_spinners;
};

TEST(BelvisaLifecycle, SimultaneousFirstCallsMakeOneWorkerThread) {
    RUN_IN_OWN_PROCESS();
    EngineSession session({}, EngineSession::Engine::Absent);
    QtMessageCapture debug;
    std::atomic<bool> go{false};
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i) {
        callers.emplace_back([&go] {
            while (!go) {
                std::this_thread::yield();
            }
            apiFaceBeautyRefreshWindow();
        });
    }
    go = true;
    for (std::thread& caller : callers) {
        caller.join();
    }
    // The first call returns only once the worker thread has begun its first connection
    // attempt, after its start line: every worker thread made so far has written it.
    EXPECT_EQ(debug.lines().count(QStringLiteral("[Tcp client] onThreadStarted!")), 1);
}

TEST(BelvisaLifecycle, RequestsBeforeTheFirstStartGiveTheirDefaultsAtOnce) {
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    const std::vector<std::pair<const char*, std::function<bool()>>> requests{
        {"SetImagePath", [] { return apiFaceBeautySetImagePath("a.png") == 1; }},
        {"ExportImage", [] { return apiFaceBeautyExportImage("out", "face.png") == 0; }},
        {"GetFaceNumber", [] { return apiFaceBeautyGetFaceNumber() == 0; }},
        {"GetFacePosition", [] {
             const FacePosition position = apiFaceBeautyGetFacePosition(1);
             return position.left == 0 && position.top == 0 && position.right == 0 && position.bottom == 0;
         }}};
    for (const auto& [name, request] : requests) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(request()) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, short_waits::kAtOnce) << name;
    }
    EXPECT_TRUE(session.receivedFrames().isEmpty());
}

TEST(BelvisaLifecycle, CloseBeforeAnyStartReturnsOne) {
    RUN_IN_OWN_PROCESS();
    EXPECT_EQ(apiFaceBeautyCloseEXE(), 1);
}

TEST(BelvisaLifecycle, EventsBeforeTheFirstStartAreDropped) {
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    EXPECT_EQ(apiFaceBeautySetWindowSize(10, 20, 640, 480), 1);
    EXPECT_EQ(apiFaceBeautyRefreshWindow(), 1);
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    EXPECT_EQ(EventsOf(session.receivedFrames()), QByteArrayList{"faceNum"});
}

TEST(BelvisaLifecycle, RequestsAfterCloseGetTheEmptyAnswerAtOnce) {
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    ASSERT_EQ(apiFaceBeautyCloseEXE(), 1);
    QtMessageCapture debug;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0);
    EXPECT_EQ(apiFaceBeautyGetFacePosition(1).left, 0.0f);
    EXPECT_EQ(apiFaceBeautyExportImage("a", "b"), 0);
    EXPECT_EQ(apiFaceBeautySetImagePath("a.png"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_TRUE(debug.contains(QStringLiteral("[apiFaceBeautyGetFaceNumber] face num get false")));
    EXPECT_TRUE(debug.contains(QStringLiteral("[apiFaceBeautyGetFacePosition] SDK get facePos false")));
}

TEST(BelvisaLifecycle, EventsAfterCloseAreDroppedWhileTheConnectionLasts) {
    // The engine here is not the library's child, so closing does not end the connection.
    EngineSession session({}, EngineSession::Engine::Absent);
    EnginePeer peer(session);
    ASSERT_TRUE(peer.start());
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautySetWindowSize(1, 2, 3, 4), 1);
    ASSERT_EQ(apiFaceBeautyCloseEXE(), 1);
    EXPECT_EQ(apiFaceBeautySetWindowSize(5, 6, 7, 8), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1) << "requests are sent whatever the connected state says";
    const QByteArrayList frames = session.receivedFrames();
    ASSERT_EQ(EventsOf(frames), (QByteArrayList{"SetSize", "faceNum"}));
    EXPECT_TRUE(frames[0].contains(R"("x":1)"));
}

TEST(BelvisaLifecycle, AttemptKeepsTryingUntilTheEngineListens) {
    // The engine comes up slowly: a connection attempt that gave up at the first refusal
    // would leave the library unconnected although the start call returned.
    EngineSession session;
    qputenv("BELVISAHOST_LISTEN_DELAY_MS", "1500");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    qunsetenv("BELVISAHOST_LISTEN_DELAY_MS");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1500ms);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
}

TEST(BelvisaLifecycle, EngineGetsTheStartArgumentsInDecimalWithSigns) {
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(-4242, -10, -20, 640, 480), 1);
    EXPECT_EQ(session.startArguments(), QByteArrayList{"arguments -4242 -10 -20 640 480"});
}

TEST(BelvisaLifecycle, SecondStartWithoutCloseReplacesTheEngine) {
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 1, 1, 320, 240), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(apiFaceBeautyGetFacePosition(3).bottom, 15.0f) << "the new engine answers";
    EXPECT_EQ(EventsOf(session.receivedFrames()), (QByteArrayList{"faceNum", "facePos"}));
}

TEST(BelvisaLifecycle, StartWhileStillConnectedDoesNotWaitForever) {
    // An engine that the start call does not terminate: the second start call's attempt finds
    // the socket connected, with no count left over by the first start call.
    EngineSession session({}, EngineSession::Engine::Absent);
    EnginePeer peer(session);
    ASSERT_TRUE(peer.start());
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    EXPECT_EQ(apiFaceBeautySetWindowSite(1, 2), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    EXPECT_EQ(EventsOf(session.receivedFrames()), (QByteArrayList{"faceNum", "faceNum", "SetSite", "faceNum"}));
}

TEST(BelvisaLifecycle, TraceFileOfTwoStartCalls) {
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    QtMessageCapture debug;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    ASSERT_EQ(apiFaceBeautyCloseEXE(), 1);
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1) << "the second start connects too";

    const QByteArray first = "[apiFaceBeautyStartEXE] start\n[apiFaceBeautyStartEXE] init app"
                             "[apiFaceBeautyStartEXE] start exe[apiFaceBeautyStartEXE] start end ";
    const QByteArray second = "[apiFaceBeautyStartEXE] start\n"
                              "[apiFaceBeautyStartEXE] start exe[apiFaceBeautyStartEXE] start end ";
    ASSERT_EQ(first.size(), 129);
    ASSERT_EQ(second.size(), 97);
    QFile trace(session.path(QStringLiteral("d:/log.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_EQ(trace.readAll(), second + first.mid(97));
}

TEST(BelvisaLifecycle, FirstStartOverAnEngineThatNeverListensTakesOneAttempt) {
    // The worker thread's own first attempt began before the engine was launched: the start
    // call waits for an attempt of its own, and nothing is left queued behind it.
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    qputenv("BELVISAHOST_LISTEN_DELAY_MS", "600000");
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    qunsetenv("BELVISAHOST_LISTEN_DELAY_MS");
    const auto startTook = std::chrono::steady_clock::now() - started;
    EXPECT_GE(startTook, short_waits::kConnectAttempt - 100ms);
    EXPECT_LT(startTook, 2 * short_waits::kConnectAttempt - 1s);
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, short_waits::kAtOnce)
        << "the request waited behind another attempt";
}

TEST(BelvisaLifecycle, EachStartWaitsForItsOwnAttempt) {
    // The first engine listens only after an attempt's time: the first start call's attempt
    // fails, and no attempt of it is left to satisfy the second start call, which returns
    // only once the engine that it launched listens.
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    const std::chrono::milliseconds lateListen = short_waits::kConnectAttempt + 1s;
    qputenv("BELVISAHOST_LISTEN_DELAY_MS", QByteArray::number(static_cast<qlonglong>(lateListen.count())));
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, short_waits::kConnectAttempt - 100ms);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0) << "no connection is made after the start call's attempt";

    constexpr std::chrono::milliseconds kSecondListen{1500};
    qputenv("BELVISAHOST_LISTEN_DELAY_MS", QByteArray::number(static_cast<qlonglong>(kSecondListen.count())));
    started = std::chrono::steady_clock::now();
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    qunsetenv("BELVISAHOST_LISTEN_DELAY_MS");
    EXPECT_GE(std::chrono::steady_clock::now() - started, kSecondListen);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    EXPECT_EQ(EventsOf(session.receivedFrames()), QByteArrayList{"faceNum"});
}

// An engine of the library's executable name already runs when the process makes its first
// start call (one left behind by a host that crashed): the worker's first attempt may reach it
// before the start call terminates it. The start call must still leave the library connected
// to the engine that it started, on a loaded machine too. Each run is the first use of the
// library in a process of its own; the later starts in it begin over a closed library.
// A real engine has many threads: after its termination its main thread shows as ended while
// the others still hold its listening socket, so `busyThreads` of them make that window wide.
void StartOverRunningEngine(int busyThreads) {
    EngineSession session;
    EnginePeer stale(session, QStringLiteral("stale/Belvisahost.exe"));
    for (int start = 0; start < 2; ++start) {
        qputenv("BELVISAHOST_BUSY_THREADS", QByteArray::number(busyThreads));
        const bool staleStarted = stale.start();
        qunsetenv("BELVISAHOST_BUSY_THREADS");
        ASSERT_TRUE(staleStarted);
        ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
        EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1) << "start " << start;
        EXPECT_EQ(apiFaceBeautyGetFacePosition(1).left, 4.0f) << "start " << start;
        ASSERT_EQ(apiFaceBeautyCloseEXE(), 1);
    }
}

void RunTwentyTimesBesideABusyMachine() {
    const BusyMachine busy;
    for (int run = 0; run < 20; ++run) {
        EXPECT_TRUE(own_process::RunTestInNewProcess()) << "run " << run;
    }
}

TEST(BelvisaStartOverRunningEngine, ConnectsToTheEngineItStartedBesideABusyMachine) {
    if (!own_process::IsOwn()) {
        RunTwentyTimesBesideABusyMachine();
        return;
    }
    StartOverRunningEngine(0);
}

TEST(BelvisaStartOverRunningEngine, WaitsForEveryThreadOfAManyThreadedEngineToEnd) {
    if (!own_process::IsOwn()) {
        RunTwentyTimesBesideABusyMachine();
        return;
    }
    StartOverRunningEngine(32);
}

// An engine that cannot run: no connection attempt waits for it, so the start call and the
// request after it come back at once, the first start of the process and a later one alike.
struct DeadEngineCase {
    const char* name;
    const char* content;  // the engine's file, or null for none
    QFileDevice::Permissions permissions;
};

void PrintTo(const DeadEngineCase& c, std::ostream* out) { *out << c.name; }

class BelvisaDeadEngineTest : public testing::TestWithParam<DeadEngineCase> {};

TEST_P(BelvisaDeadEngineTest, StartAndRequestReturnAtOnce) {
    const DeadEngineCase& c = GetParam();
    EngineSession session({}, EngineSession::Engine::Absent);
    if (c.content != nullptr) {
        ASSERT_TRUE(QDir().mkpath(session.path(QStringLiteral("player"))));
        QFile engine(session.path(QStringLiteral("player/Belvisahost.exe")));
        ASSERT_TRUE(engine.open(QIODevice::WriteOnly));
        engine.write(c.content);
        engine.close();
        ASSERT_TRUE(engine.setPermissions(c.permissions));
    }
    for (int start = 0; start < 2; ++start) {
        auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - started, short_waits::kAtOnce) << "start " << start;
        started = std::chrono::steady_clock::now();
        EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0) << "start " << start;
        EXPECT_LT(std::chrono::steady_clock::now() - started, short_waits::kAtOnce) << "request after start " << start;
    }
}

constexpr QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kExecutable = kReadWrite | QFileDevice::ExeOwner;

INSTANTIATE_TEST_SUITE_P(
    Engines, BelvisaDeadEngineTest,
    testing::Values(DeadEngineCase{"Missing", nullptr, kReadWrite},
                    DeadEngineCase{"NotExecutable", "#!/bin/sh\nsleep 60\n", kReadWrite},
                    DeadEngineCase{"EndsAtOnceWithOne", "#!/bin/sh\nexit 1\n", kExecutable}),
    [](const testing::TestParamInfo<DeadEngineCase>& info) { return std::string(info.param.name); });

}  // namespace
