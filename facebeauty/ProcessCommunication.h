#pragma once

#include "EngineProcess.h"
#include "EventBacklog.h"
#include "MessageFramer.h"
#include "PendingReply.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QQueue>
#include <QSemaphore>
#include <QString>

#include <atomic>

class QTcpSocket;
class QThread;

// The library's single link to the face-beauty engine: the engine process, the TCP socket,
// the worker thread that alone touches the socket, and the requests that wait for answers.
// Host threads call the public operations; the worker thread runs the slots.
class ProcessCommunication : public QObject {
    Q_OBJECT

public:
    // The single object, created (with its worker thread) by the first call.
    static ProcessCommunication* instance();

    ~ProcessCommunication() override;

    // Waits until a connection attempt has finished, then counts the library as connected.
    int connectToEngine();

    // Sends `object` as a request and blocks until its answer (the answer's JSON text) or the
    // empty answer has come.
    QByteArray sendRequest(QJsonObject object);
    // Sends `object` as a one-way event while the library counts itself connected.
    void sendEvent(QJsonObject object);
    // Cuts received bytes into messages and completes waiting requests (worker thread).
    void receiveData(QByteArray bytes);
    // The JSON object of `bytes`; empty when they are not a JSON object.
    QJsonObject parseJson(QByteArray bytes);

    // Terminates a running engine and starts a new one with the given arguments.
    void startProcess(int parent, int x, int y, int width, int height);
    // Terminates the first running process with the engine's executable name.
    void killEngineProcess();
    // Ends the connected state and the engine process of the latest start.
    int closeProcess();

signals:
    void sendDataSig(QByteArray data);
    void connectToServer();

private slots:
    void onReadyRead();
    void onSendDataSig(QByteArray data);
    void onThreadStarted();
    void onConnectToServer();

private:
    ProcessCommunication();
    static void stopWorkerAtExit();

    // Emits sendDataSig with `text`, noting beside it the uuid of the request that it is
    // (empty for an event).
    void queueMessage(const QByteArray& text, const QString& uuid);
    // Completes the request waiting under `uuid`, if any, with `answer`.
    void completeRequest(const QString& uuid, const QByteArray& answer);
    // Notes that the request waiting under `uuid`, if any, has been written to the connection.
    void markWritten(const QString& uuid);
    // Gives back the room of event bytes that have left the socket's buffer (worker thread).
    void settleEventBytes();
    // The connection has ended: requests written to it will get no answer.
    void onConnectionEnded();
    // Ends a connection attempt; when `owed`, the start call of `launch` stops waiting.
    void endAttempt(bool owed, int launch);
    // Whether the engine of the latest start call has ended or could not be started, or no
    // start call has launched one yet.
    bool launchedEngineHasEnded() const;
    // Handles one whole message cut out of the byte stream.
    void handleMessage(const QByteArray& message);

    std::atomic<bool> m_connected{false};
    EngineProcess m_process;
    std::atomic<QTcpSocket*> m_socket{nullptr};
    QThread* m_thread = nullptr;
    QMap<QString, PendingReply*> m_pendingReplies;
    QMutex m_mutex;
    QSemaphore m_connectSemaphore{0};
    // The uuid of each message queued for the worker thread and not yet handled there, in the
    // order of the queued calls (empty for an event); the lock also keeps that order.
    QMutex m_sendOrderMutex;
    QQueue<QString> m_queuedUuids;

    // Engines launched by start calls. Each start call launches one and then waits for the one
    // connection attempt owed to that launch: the first attempt that begins after it. An attempt
    // that began before the latest launch stops, since its tries may reach an engine terminated
    // since; and a connection made before that launch is dropped, never taken for its own.
    std::atomic<int> m_launches{0};
    // Worker thread only: the launches for which an attempt has ended (each start call's wait
    // ends with exactly that one), and m_launches when the try that made the socket's
    // connection began.
    int m_servedLaunches = 0;
    int m_connectionLaunches = -1;
    // The process id of the engine that the latest start call launched: 0 when it could not
    // be started, or after a close call; kNoEngineLaunched before the first start call. Until a
    // launch, and once that engine has ended, nobody will listen: connection attempts stop retrying.
    static constexpr qint64 kNoEngineLaunched = -1;
    std::atomic<qint64> m_engineProcessId{kNoEngineLaunched};
    // One-way events that wait to be written; and, worker thread only, how many of their bytes
    // were handed to the socket and may still be in its buffer.
    EventBacklog m_eventBacklog;
    qint64 m_eventBytesInSocket = 0;
    // Worker thread only: received bytes that do not yet make a whole message.
    MessageFramer m_framer;
    // Released once by the worker thread when its first connection attempt has begun.
    QSemaphore m_workerReady{0};
    bool m_workerStarted = false;  // worker thread only
};
