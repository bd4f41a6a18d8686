// Terminating the first process of the engine's executable name, exactly and with case.
#include "ProcessTerminator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using process_terminator::Outcome;
using process_terminator::TerminateFirstProcessNamed;

// Long-running processes under chosen executable names (copies of sleep).
class NamedSleepers {
public:
    // Each name gets its own folder under the temporary root, so two processes can share one
    // executable name. An existing copy is reused, and otherwise /bin/sleep is copied in. A failed
    // step is recorded as a test failure, but the process is still returned.
    std::unique_ptr<QProcess> start(const QString& folder, const QString& name) {
        EXPECT_TRUE(QDir(m_root.path()).mkpath(folder));
        const QString program = m_root.filePath(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(QFile::exists(program) || QFile::copy(QStringLiteral("/bin/sleep"), program));
        auto process = std::make_unique<QProcess>();
        process->start(program, {QStringLiteral("60")});
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

private:
    // When this temporary directory goes out of scope, it is removed together with the copies
    // inside it.
    QTemporaryDir m_root;
};

// Returns false if the process has not finished within five seconds.
bool Ended(QProcess& process) {
    return process.waitForFinished(5000);
}

TEST(ProcessTerminator, OnlyTheFirstOfTheNameEndsAndCaseMatters) {
    NamedSleepers sleepers;
    auto first = sleepers.start(QStringLiteral("a"), QStringLiteral("Belvisahost.exe"));
    auto second = sleepers.start(QStringLiteral("b"), QStringLiteral("Belvisahost.exe"));
    auto otherCase = sleepers.start(QStringLiteral("c"), QStringLiteral("belvisahost.exe"));

    // Only one of the two processes with the same name may end, and it must be the one started
    // first.
    EXPECT_EQ(TerminateFirstProcessNamed("Belvisahost.exe").outcome, Outcome::Terminated);
    EXPECT_TRUE(Ended(*first));
    EXPECT_EQ(second->state(), QProcess::Running);

    EXPECT_EQ(TerminateFirstProcessNamed("Belvisahost.exe").outcome, Outcome::Terminated);
    EXPECT_TRUE(Ended(*second));

    // Both capitalized processes are gone, so the lowercase name must not count as a match.
    EXPECT_EQ(TerminateFirstProcessNamed("Belvisahost.exe").outcome, Outcome::NotFound);
    EXPECT_FALSE(otherCase->waitForFinished(300)) << "a name in other letters is left alone";
    otherCase->kill();
    otherCase->waitForFinished(5000);
}

TEST(ProcessTerminator, NameMustMatchWhole) {
    NamedSleepers sleepers;
    auto longer = sleepers.start(QStringLiteral("a"), QStringLiteral("Belvisahost.exe.old"));
    // Each searched name is a prefix of the running executable's name, so neither one may match
    // it.
    EXPECT_EQ(TerminateFirstProcessNamed("Belvisahost.exe").outcome, Outcome::NotFound);
    EXPECT_EQ(TerminateFirstProcessNamed("Belvisahost").outcome, Outcome::NotFound);
    EXPECT_EQ(longer->state(), QProcess::Running);
    longer->kill();
    longer->waitForFinished(5000);
}

}  // namespace
