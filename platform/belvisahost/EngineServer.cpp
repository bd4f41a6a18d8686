/*
 * Serves the engine's local port by making one connection object for each accepted socket, all
 * sharing the server's script and journal.
 */
#include "EngineServer.h"

#include "EngineConnection.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

namespace {

constexpr quint16 kPort = 56565;
constexpr int kListenPatienceMs = 10000;
constexpr int kListenRetryMs = 20;

}  // namespace

EngineServer::EngineServer() : m_script(AnswerScript::fromEnvironment()) {
    connect(&m_server, &QTcpServer::newConnection, this, &EngineServer::onNewConnection);
}

bool EngineServer::listen() {
    QElapsedTimer elapsed;
    elapsed.start();
    // The retry loop sleeps the calling thread, so no Qt events are handled until the port is
    // taken or ten seconds have passed.
    while (!m_server.listen(QHostAddress(QHostAddress::LocalHost), kPort)) {
        if (elapsed.elapsed() >= kListenPatienceMs) {
            return false;
        }
        QThread::msleep(kListenRetryMs);
    }
    return true;
}

void EngineServer::onNewConnection() {
    // One newConnection signal can stand for several waiting sockets, so the loop takes them until
    // none is left.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        new EngineConnection(socket, m_script, m_journal);  // owned by the socket
    }
}
