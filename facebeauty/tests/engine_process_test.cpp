// The engine's process object is made, used and deleted on the thread of its EngineProcess,
// whichever thread destroys that: also after the end of the host process has stopped the
// thread. Deleted elsewhere, Qt would warn that the object is touched from another thread, or
// that it was destroyed while its process still ran.
#include "EngineProcess.h"
#include "QtMessageCapture.h"
#include "testing/CaseName.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// The thread's event loop needs the application object, as in a host.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "engine_process_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

bool ProcessExists(qint64 id) {
    return ::kill(static_cast<pid_t>(id), 0) == 0;
}

enum class Before {
    Nothing,
    StopThread,         // as the end of the host process does
    StopThreadNoWait,   // the same, and the thread may still be ending when the object goes
    StopThreadFirst,    // stopped before it ever ran, then started by a launch all the same
};

struct DestroyCase {
    const char* name;
    Before before;
};

class EngineProcessDestroyTest : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(EngineProcessDestroyTest, EndsTheProcessAndDeletesItsObjectOnItsThread) {
    EnsureApplication();
    const QtMessageCapture warnings({}, QtMessageCapture::Messages::Warnings);
    auto engine = std::make_unique<EngineProcess>();
    if (GetParam().before == Before::StopThreadFirst) {
        engine->stopThread(0);
    }
    const qint64 id = engine->launch(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_GT(id, 0);
    if (GetParam().before == Before::StopThread) {
        engine->stopThread(5000);
    } else if (GetParam().before == Before::StopThreadNoWait) {
        engine->stopThread(0);
    }
    // A destructor that never returns fails the test instead of hanging it.
    auto destroyed = std::make_shared<std::promise<void>>();
    std::future<void> done = destroyed->get_future();
    std::thread destroyer([engine = std::move(engine), destroyed]() mutable {
        engine.reset();
        destroyed->set_value();
    });
    const bool returned = done.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    if (returned) {
        destroyer.join();
    } else {
        destroyer.detach();
    }
    ASSERT_TRUE(returned) << "the destructor waits for ever";
    EXPECT_FALSE(ProcessExists(id)) << "the engine outlived its process object";
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
}

const DestroyCase kDestroyCases[] = {
    {"WhileItsThreadRuns", Before::Nothing},
    {"AfterItsThreadWasStopped", Before::StopThread},
    {"WhileItsThreadIsStopping", Before::StopThreadNoWait},
    {"AfterALaunchRestartedItsStoppedThread", Before::StopThreadFirst},
};
INSTANTIATE_TEST_SUITE_P(Destroyed, EngineProcessDestroyTest, ::testing::ValuesIn(kDestroyCases),
                         testing_support::NamedBy(&DestroyCase::name));

}  // namespace
