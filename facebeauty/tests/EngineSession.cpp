#include "EngineSession.h"

#include "BelvisaApi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr const char* kEngineFolder = BELVISAHOST_DIR;

}  // namespace

EngineSession::EngineSession(const QJsonObject& script, Engine engine) : m_previousDirectory(QDir::currentPath()) {
    // The library makes a QApplication; no display is needed for it here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Failures here are recorded without stopping the constructor, so the later steps still run
    // against a folder that may be incomplete.
    EXPECT_TRUE(m_folder.isValid());
    QDir folder(m_folder.path());
    EXPECT_TRUE(folder.mkdir(QStringLiteral("d:")));
    if (engine == Engine::Present) {
        // With Engine::Absent no player/ exists, for tests of a start that finds no engine.
        EXPECT_TRUE(QFile::link(QString::fromUtf8(kEngineFolder), path(QStringLiteral("player"))));
    }
    QFile scriptFile(path(QStringLiteral("script.json")));
    EXPECT_TRUE(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(QJsonDocument(script).toJson());
    // Absolute paths, so they stay valid whatever directory the engine runs in.
    qputenv("BELVISAHOST_SCRIPT", path(QStringLiteral("script.json")).toUtf8());
    qputenv("BELVISAHOST_JOURNAL", path(QStringLiteral("journal.txt")).toUtf8());
    // Changed last, after every path above was built from m_folder, so relative paths used by the
    // library resolve in this folder until the destructor restores the previous directory.
    EXPECT_TRUE(QDir::setCurrent(m_folder.path()));
}

EngineSession::~EngineSession() {
    // The engine is closed first; m_folder is a member, so the temporary folder is removed only
    // after this body has run.
    apiFaceBeautyCloseEXE();
    QDir::setCurrent(m_previousDirectory);
}

QByteArrayList EngineSession::journalLines() const {
    QFile journal(path(QStringLiteral("journal.txt")));
    if (!journal.open(QIODevice::ReadOnly)) {
        // A journal that does not exist yet reads as no lines.
        return {};
    }
    QByteArrayList lines = journal.readAll().split('\n');
    // Drops empty lines, such as the one after the final newline.
    lines.removeAll(QByteArray());
    return lines;
}

QByteArrayList EngineSession::receivedFrames() const {
    QByteArrayList frames;
    for (const QByteArray& line : journalLines()) {
        if (!line.startsWith("arguments")) {
            frames.append(line);
        }
    }
    return frames;
}

QByteArrayList EngineSession::startArguments() const {
    QByteArrayList lines;
    for (const QByteArray& line : journalLines()) {
        if (line.startsWith("arguments")) {
            lines.append(line);
        }
    }
    return lines;
}

bool EngineSession::waitForFrames(int count, std::chrono::milliseconds timeout) const {
    QElapsedTimer elapsed;
    elapsed.start();
    // Rereads the whole journal every 10 ms; a count already reached returns true at once, even
    // with a zero timeout.
    while (receivedFrames().size() < count) {
        if (elapsed.elapsed() > timeout.count()) {
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

// Example: the frame 7{"z":0} has its brace at 1, and its text {"z":0} is 7 bytes long, which
// matches the prefix 7.
QByteArray FrameText(const QByteArray& frame) {
    const int brace = frame.indexOf('{');
    EXPECT_GT(brace, 0) << frame.constData();
    const QByteArray text = frame.mid(brace);
    EXPECT_EQ(frame.left(brace), QByteArray::number(text.size())) << frame.constData();
    return text;
}

// The copy lies inside the session's folder and goes away with it.
EnginePeer::EnginePeer(const EngineSession& session, const QString& program) : m_program(session.path(program)) {
    EXPECT_TRUE(QDir().mkpath(QFileInfo(m_program).path()));
    EXPECT_TRUE(QFile::copy(QString::fromUtf8(kEngineFolder) + QStringLiteral("/Belvisahost.exe"), m_program));
}

EnginePeer::~EnginePeer() {
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool EnginePeer::start() {
    // A run before this one may have been terminated by the library, unnoticed as yet.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_process.start(m_program, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QStringLiteral("0")});
    if (!m_process.waitForStarted(5000)) {
        return false;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 10000) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), 56565);
        if (probe.waitForConnected(1000)) {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}
