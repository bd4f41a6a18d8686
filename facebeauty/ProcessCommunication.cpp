#include "ProcessCommunication.h"

#include "ChildProcess.h"
#include "EngineEndpoint.h"
#include "ErrorLine.h"
#include "LibraryThreads.h"
#include "WaitTimes.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

// Pause between two tries of one connection attempt: a refused connection fails at once,
// and the freshly started engine may need a moment before it listens.
constexpr unsigned long kRetryPauseMs = 20;
// Longest single wait inside an attempt.
constexpr qint64 kWaitSliceMs = 100;
// The most bytes that one read hands over.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
// The most bytes of one-way events that wait to be written: a few seconds of the busiest host's
// events, and what the host keeps when the engine stops reading.
constexpr qint64 kEventBacklogBytes = 4 * 1024 * 1024;
// How long the end of the host process waits for the worker thread.
constexpr unsigned long kStopWaitMs = 5000;

}  // namespace

ProcessCommunication* ProcessCommunication::instance() {
    // Created once even when several host threads make their first call together, and never
    // destroyed: its worker thread runs until the host process ends.
    static ProcessCommunication* const object = new ProcessCommunication;
    return object;
}

ProcessCommunication::ProcessCommunication() : m_eventBacklog(kEventBacklogBytes) {
    connect(this, &ProcessCommunication::sendDataSig, this, &ProcessCommunication::onSendDataSig,
            Qt::QueuedConnection);
    connect(this, &ProcessCommunication::connectToServer, this, &ProcessCommunication::onConnectToServer,
            Qt::QueuedConnection);
    m_thread = new QThread;
    moveToThread(m_thread);
    connect(m_thread, &QThread::started, this, &ProcessCommunication::onThreadStarted, Qt::AutoConnection);
    m_thread->start(QThread::InheritPriority);
    // Once the worker has begun its first connection, the network parts of Qt that it uses
    // exist; an exit handler registered after them runs before they are destroyed.
    m_workerReady.acquire(1);
    std::atexit(&ProcessCommunication::stopWorkerAtExit);
}

void ProcessCommunication::stopWorkerAtExit() {
    // The worker thread must not be inside Qt while the host process ends and Qt's globals go;
    // calls made from here on would wait for threads that no longer run.
    library_threads::MarkStopped();
    QThread* const thread = instance()->m_thread;
    thread->requestInterruption();
    thread->quit();
    thread->wait(kStopWaitMs);
    instance()->m_process.stopThread(kStopWaitMs);
}

ProcessCommunication::~ProcessCommunication() = default;

void ProcessCommunication::onThreadStarted() {
    library_threads::MarkOwn();
    qDebug() << "[Tcp client] onThreadStarted!";
    auto* socket = new QTcpSocket(this);
    // Qt reads no further ahead than this while earlier bytes wait for the worker thread.
    socket->setReadBufferSize(kReadBufferBytes);
    connect(socket, &QIODevice::readyRead, this, &ProcessCommunication::onReadyRead, Qt::QueuedConnection);
    // Direct, so that the bytes still buffered are handled before the waiting requests of the
    // ended connection are completed, and before any later attempt reuses the socket.
    connect(socket, &QAbstractSocket::disconnected, this, [this] { onConnectionEnded(); }, Qt::DirectConnection);
    connect(socket, &QIODevice::bytesWritten, this, [this] { settleEventBytes(); }, Qt::DirectConnection);
    m_socket = socket;
    onConnectToServer();
}

void ProcessCommunication::onConnectToServer() {
    qDebug() << "[Tcp client] onConnectToServer!";
    QTcpSocket* const socket = m_socket;
    const int launch = m_launches;
    // Only the first attempt after a launch is owed to the start call that launched it.
    const bool owed = launch > m_servedLaunches;
    if (socket->state() == QAbstractSocket::ConnectedState) {
        if (m_connectionLaunches == launch) {
            // Made after the latest launch, by an attempt that began before it: the start
            // call's wait ends with no attempt of its own.
            endAttempt(owed, launch);
            return;
        }
        // Made before the latest launch: normally it leads to an engine that the start call has
        // terminated, or that a close call has ended. Its end and its unanswered requests
        // must not reach past the new connection: drop it now, and connect anew.
        socket->abort();
        onConnectionEnded();
    } else if (socket->state() != QAbstractSocket::UnconnectedState) {
        socket->abort();  // a connection under way from a former attempt cannot be waited for here
    }
    // Tries again until connected or the attempt's time has passed, in short waits so that
    // the end of the host process and a newer launch are noticed.
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            m_connectionLaunches = m_launches;
            socket->connectToHost(engine_endpoint::kHost, engine_endpoint::kPort, QIODevice::ReadWrite,
                                  QAbstractSocket::AnyIPProtocol);
            if (!m_workerStarted) {
                m_workerStarted = true;
                m_workerReady.release(1);
            }
        }
        const qint64 left = wait_times::connectAttemptMs() - elapsed.elapsed();
        if (socket->waitForConnected(static_cast<int>(std::clamp<qint64>(left, 0, kWaitSliceMs))) || left <= 0 ||
            QThread::currentThread()->isInterruptionRequested()) {
            break;
        }
        if (m_launches != launch) {
            break;  // a newer engine's start call has its own attempt queued
        }
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            if (launchedEngineHasEnded()) {
                break;  // refused, and no engine of ours will ever listen
            }
            QThread::msleep(kRetryPauseMs);  // refused: the engine does not listen yet
        }
    }
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
    } else {
        // Every message is one small write answered at once; Nagle's delay would stall it.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    endAttempt(owed, launch);
}

void ProcessCommunication::endAttempt(bool owed, int launch) {
    if (owed) {
        m_servedLaunches = launch;
        m_connectSemaphore.release(1);
    }
    qDebug() << "[Tcp client] connect to server!";
}

bool ProcessCommunication::launchedEngineHasEnded() const {
    // Before the first start call nothing of ours will listen: a refused try ends the attempt,
    // and requests that a Qt host makes meanwhile are answered at once, not after the attempt.
    const qint64 id = m_engineProcessId;
    return id == kNoEngineLaunched || child_process::HasEnded(id);
}

int ProcessCommunication::connectToEngine() {
    try {
        qDebug() << "[TCP client] read to connect.";
        // The engine has been launched (or could not be): the attempts that begin from here on
        // are for it, and the next one is owed to this call.
        ++m_launches;
        if (m_socket.load() != nullptr) {
            emit connectToServer();
        }
        // The worker thread's attempt ends within its time, unless the worker has been stopped
        // by the end of the host process: nobody will release the count then.
        while (!m_connectSemaphore.tryAcquire(1, static_cast<int>(kWaitSliceMs))) {
            if (library_threads::RefusesCallHere()) {
                return 1;
            }
        }
        qDebug() << "[TCP client] connected.";
        m_connected = true;
    } catch (const std::exception& error) {
        PrintErrorLine(error);
    }
    return 1;
}
