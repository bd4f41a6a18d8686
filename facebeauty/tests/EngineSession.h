#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

// A test's surroundings for the library: a fresh temporary current directory holding the
// engine stand-in under player/ (unless told otherwise) and a "d:" folder, where the start
// call's trace file "d:/log.txt" lands on this system; the engine's answer script and journal
// in the same folder. Ends the engine and restores the current directory when destroyed.
class EngineSession {
public:
    enum class Engine { Present, Absent };

    explicit EngineSession(const QJsonObject& script = {}, Engine engine = Engine::Present);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    QString path(const QString& name) const { return m_folder.filePath(name); }
    // The messages that the engine received, each as it came: count followed by the text.
    QByteArrayList receivedFrames() const;
    // The journal's lines with the start arguments of each engine, in the order they started.
    QByteArrayList startArguments() const;
    // Waits until the engine has received `count` messages or the time has passed.
    bool waitForFrames(int count, std::chrono::milliseconds timeout) const;

private:
    QByteArrayList journalLines() const;

    QString m_previousDirectory;
    QTemporaryDir m_folder;
};

// The JSON text of a received frame, checked to follow its decimal byte count exactly.
QByteArray FrameText(const QByteArray& frame);

// Runs a copy of the engine stand-in that the library did not start, by default under another
// executable name, so that the library's start call does not terminate it; killed when
// destroyed. `program` is the copy's path within the session's folder.
class EnginePeer {
public:
    explicit EnginePeer(const EngineSession& session, const QString& program = QStringLiteral("enginepeer"));
    ~EnginePeer();
    EnginePeer(const EnginePeer&) = delete;
    EnginePeer& operator=(const EnginePeer&) = delete;

    // Starts the peer, again when an earlier run has ended, and waits until it accepts
    // connections.
    bool start();

private:
    QProcess m_process;
    QString m_program;
};
