/*
 * Reruns the current gtest test in a new process of the same executable, marked by an environment
 * variable that holds the test's full name. IsOwn compares that variable with the running test, so
 * only the child runs the body, and its filter limits it to that one test. The parent waits for
 * the child and turns how it ended and what it printed into an assertion result.
 */
#include "OwnProcess.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace own_process {
namespace {

constexpr const char* kVariable = "BELVISA_TEST_OWN_PROCESS";
// Longer than any one test's own waits; a run that takes longer is ended and fails.
constexpr int kRunLimitMs = 120000;

// Gives Suite.Name, the form that --gtest_filter takes; meaningful only while a test is running.
QString RunningTestName() {
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
}

}  // namespace

bool IsOwn() {
    return qEnvironmentVariable(kVariable) == RunningTestName();
}

testing::AssertionResult RunTestInNewProcess() {
    const QString name = RunningTestName();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kVariable), name);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // /proc/self/exe is a Linux link to this program's own file.
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=") + name});
    if (!child.waitForStarted(10000)) {
        return testing::AssertionFailure() << "cannot run " << name.toStdString() << " in a new process";
    }
    // A child that hangs is killed and reaped, and the output it merged so far goes into the
    // failure.
    if (!child.waitForFinished(kRunLimitMs)) {
        child.kill();
        child.waitForFinished(5000);
        return testing::AssertionFailure() << name.toStdString() << " did not end in its own process:\n"
                                           << child.readAll().toStdString();
    }
    const QByteArray output = child.readAll();
    // Exit code 0 alone is not enough: the output must also report one passed test, which a filter
    // that matched nothing or a skipped test does not print.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        !output.contains("[  PASSED  ] 1 test")) {
        return testing::AssertionFailure() << name.toStdString() << " failed in its own process:\n"
                                           << output.toStdString();
    }
    return testing::AssertionSuccess();
}

}  // namespace own_process
