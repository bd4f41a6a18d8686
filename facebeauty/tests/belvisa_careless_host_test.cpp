// Hosts that call the library where it cannot serve them: from a Qt message handler that
// answers the library's own debug lines, and from a static object's destructor after the
// library's exit handler has stopped its threads. Such calls return their failure values at
// once; nothing waits for ever.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "OwnProcess.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The results of the calls that the handler made, each call's result added up, and how many.
std::atomic<int> g_nestedCalls{0};
std::atomic<int> g_nestedResults{0};

// Calls every kind of call back on the library's lines that come from inside a start call: two
// written by the worker thread, the first while the start call is still making the library's
// object and the second while it waits for the connection, and one by the start call itself.
void CallingHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QStringLiteral("[Tcp client] onThreadStarted!")) ||
        message.contains(QStringLiteral("[Tcp client] connect to server!")) ||
        message.contains(QStringLiteral("StartProcess EXE"))) {
        g_nestedResults += apiFaceBeautyStartEXE(0, 0, 0, 320, 240);
        g_nestedResults += apiFaceBeautyCloseEXE();
        g_nestedResults += apiFaceBeautyGetFaceNumber();
        g_nestedResults += apiFaceBeautySetWindowSite(1, 2) - 1;  // an event gives 1 whatever befalls it
        g_nestedCalls += 4;
    }
}

TEST(BelvisaCarelessHost, MessageHandlerThatCallsBackDuringAStart) {
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    qInstallMessageHandler(CallingHandler);
    const auto started = std::chrono::steady_clock::now();
    const int start = apiFaceBeautyStartEXE(0, 0, 0, 320, 240);
    const int faces = apiFaceBeautyGetFaceNumber();
    const auto took = std::chrono::steady_clock::now() - started;
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(faces, 1) << "the host's own start call connected";
    EXPECT_GE(g_nestedCalls.load(), 12) << "the handler saw lines from both threads";
    EXPECT_EQ(g_nestedResults.load(), 0) << "each call from inside gave its failure value";
    // A nested request that waited for its own thread would take the library's 30 s.
    EXPECT_LT(took, std::chrono::seconds(20));
}

// Calls the library from its destructor, which runs after the library's exit handler when the
// object was made before the library's first use; leaves the process with 1 when a call
// did not fail at once.
class CallsAtExit {
public:
    ~CallsAtExit() {
        const auto started = std::chrono::steady_clock::now();
        const int start = apiFaceBeautyStartEXE(0, 0, 0, 320, 240);
        const int faces = apiFaceBeautyGetFaceNumber();
        const int close = apiFaceBeautyCloseEXE();
        const auto took = std::chrono::steady_clock::now() - started;
        if (start != 0 || faces != 0 || close != 0 || took > std::chrono::seconds(20)) {
            std::fprintf(stderr, "calls after the exit handler: start %d, faces %d, close %d\n", start, faces, close);
            std::_Exit(1);
        }
    }
};

TEST(BelvisaCarelessHost, CallsFromAStaticDestructorAfterTheExitHandler) {
    RUN_IN_OWN_PROCESS();
    static CallsAtExit callsAtExit;
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
}

}  // namespace
