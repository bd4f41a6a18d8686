// A host that is a Qt program itself, and hosts that start and close from different threads:
// the library keeps to the host's application object and to Qt's threading rules.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "OwnProcess.h"
#include "QtMessageCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(BelvisaQtHost, UsesTheApplicationObjectThatTheHostMade) {
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    static int argumentCount = 2;
    static char program[] = "qthost";
    static char option[] = "--mode=edit";
    static char* arguments[] = {program, option, nullptr};
    // Kept until the process ends, as a host's is: the library's threads outlive this test.
    static QCoreApplication application(argumentCount, arguments);
    QCoreApplication::setApplicationName(QStringLiteral("Qt host"));

    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(QCoreApplication::instance(), &application);
    EXPECT_EQ(QCoreApplication::arguments(), (QStringList{QStringLiteral("qthost"), QStringLiteral("--mode=edit")}));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Qt host"));
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1) << "the library works on the host's application object";
    QFile trace(session.path(QStringLiteral("d:/log.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_FALSE(trace.readAll().contains("init app")) << "no application object was made";
}

TEST(BelvisaQtHost, RequestBeforeTheFirstStartIsAnsweredAtOnce) {
    // The host's application object lets the request reach the worker thread, whose first
    // connection attempt is under way: with no engine launched, nothing will listen.
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    static int argumentCount = 1;
    static char program[] = "qthost";
    static char* arguments[] = {program, nullptr};
    static QCoreApplication application(argumentCount, arguments);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0);
    // The library's attempt time is 30 s; anything near it means the request waited it out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
}

TEST(BelvisaQtHost, StartAndCloseOnDifferentThreadsRaiseNoQtWarning) {
    RUN_IN_OWN_PROCESS();
    EngineSession session;
    // The application object is made on the main thread, as hosts make theirs, and Qt's
    // remarks about its surroundings on that occasion are no concern here.
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    const QtMessageCapture warnings({}, QtMessageCapture::Messages::Warnings);
    // Requests and events from another thread all the while, over connections that come and go.
    std::atomic<bool> done{false};
    std::thread traffic([&done] {
        while (!done) {
            apiFaceBeautyGetFaceNumber();
            apiFaceBeautyRefreshWindow();
        }
    });
    for (int round = 0; round < 10; ++round) {
        std::thread([] {
            ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
            EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
        }).join();
        std::thread([] { ASSERT_EQ(apiFaceBeautyCloseEXE(), 1); }).join();
        // A start without a close between, from yet another thread.
        std::thread([] { ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1); }).join();
        std::thread([] { EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1); }).join();
    }
    std::thread([] { ASSERT_EQ(apiFaceBeautyCloseEXE(), 1); }).join();
    done = true;
    traffic.join();
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
