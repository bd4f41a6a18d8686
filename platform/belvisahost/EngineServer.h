#pragma once

#include "AnswerScript.h"
#include "EngineJournal.h"

#include <QTcpServer>

// Listens on the engine's local port and serves every connection that comes.
class EngineServer : public QObject {
    Q_OBJECT

public:
    EngineServer();

    // Listens on 127.0.0.1:56565, retrying for a while: an engine terminated just before
    // may still hold the port.
    bool listen();
    EngineJournal& journal() { return m_journal; }

private:
    void onNewConnection();

    QTcpServer m_server;
    AnswerScript m_script;
    EngineJournal m_journal;
};
