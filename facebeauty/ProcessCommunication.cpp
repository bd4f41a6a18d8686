#include "ProcessCommunication.h"

#include "EngineEndpoint.h"
#include "ErrorLine.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <exception>

namespace {

// Pause between two tries of one connection attempt: a refused connection fails at once,
// and the freshly started engine may need a moment before it listens.
constexpr int kRetryPauseMs = 20;

}  // namespace

ProcessCommunication* ProcessCommunication::instance() {
    // Created once even when several host threads make their first call together, and never
    // destroyed: its worker thread runs until the host process ends.
    static ProcessCommunication* const object = new ProcessCommunication;
    return object;
}

ProcessCommunication::ProcessCommunication() {
    connect(this, &ProcessCommunication::sendDataSig, this, &ProcessCommunication::onSendDataSig,
            Qt::QueuedConnection);
    connect(this, &ProcessCommunication::connectToServer, this, &ProcessCommunication::onConnectToServer,
            Qt::QueuedConnection);
    m_thread = new QThread;
    moveToThread(m_thread);
    connect(m_thread, &QThread::started, this, &ProcessCommunication::onThreadStarted, Qt::AutoConnection);
    m_thread->start(QThread::InheritPriority);
}

ProcessCommunication::~ProcessCommunication() = default;

void ProcessCommunication::onThreadStarted() {
    qDebug() << "[Tcp client] onThreadStarted!";
    auto* socket = new QTcpSocket(this);
    connect(socket, &QIODevice::readyRead, this, &ProcessCommunication::onReadyRead, Qt::QueuedConnection);
    // Direct, so that the bytes still buffered are handled before the waiting requests of the
    // ended connection are completed, and before any later attempt reuses the socket.
    connect(socket, &QAbstractSocket::disconnected, this, [this] { onConnectionEnded(); }, Qt::DirectConnection);
    m_socket = socket;
    onConnectToServer();
}

void ProcessCommunication::onConnectToServer() {
    qDebug() << "[Tcp client] onConnectToServer!";
    QTcpSocket* const socket = m_socket;
    if (socket->state() == QAbstractSocket::ConnectedState) {
        if (m_attemptsOwed <= 0) {
            return;
        }
        // A start call waits for this attempt although the socket still holds a connection,
        // normally to the engine that the start call has just terminated: drop it and connect
        // anew, so the start call neither waits forever nor goes on with a dying connection.
        socket->abort();
        onConnectionEnded();
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        socket->connectToHost(engine_endpoint::kHost, engine_endpoint::kPort, QIODevice::ReadWrite,
                              QAbstractSocket::AnyIPProtocol);
        const int left = static_cast<int>(std::max<qint64>(0, engine_endpoint::kConnectTimeoutMs - elapsed.elapsed()));
        if (socket->waitForConnected(left) || elapsed.elapsed() >= engine_endpoint::kConnectTimeoutMs) {
            break;
        }
        socket->abort();
        QThread::msleep(static_cast<unsigned long>(
            std::min<qint64>(kRetryPauseMs, engine_endpoint::kConnectTimeoutMs - elapsed.elapsed())));
    }
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Every message is one small write answered at once; Nagle's delay would stall it.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    --m_attemptsOwed;
    m_connectSemaphore.release(1);
    qDebug() << "[Tcp client] connect to server!";
}

int ProcessCommunication::connectToEngine() {
    try {
        qDebug() << "[TCP client] read to connect.";
        ++m_attemptsOwed;
        if (m_socket.load() != nullptr) {
            emit connectToServer();
        }
        m_connectSemaphore.acquire(1);
        qDebug() << "[TCP client] connected.";
        m_connected = true;
    } catch (const std::exception& error) {
        PrintErrorLine(error);
    }
    return 1;
}
