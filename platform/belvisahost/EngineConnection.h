#pragma once

#include "AnswerScript.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>

class EngineJournal;
class QTcpSocket;

// One client connection: cuts the byte stream into count-prefixed JSON messages, journals
// each, and answers requests as the script says. Deletes itself when the connection ends.
class EngineConnection : public QObject {
    Q_OBJECT

public:
    EngineConnection(QTcpSocket* socket, const AnswerScript& script, EngineJournal& journal);

private:
    void onReadyRead();
    void handleMessage(const QByteArray& frame, const QByteArray& text);
    void answer(const QJsonObject& request, const AnswerRule& rule);
    void flood(const AnswerRule& rule);
    void writeWholly(const QByteArray& bytes);
    void writePieces(const QByteArray& bytes, const std::vector<int>& splitAt, int pauseMs);

    QTcpSocket* m_socket;
    const AnswerScript& m_script;
    EngineJournal& m_journal;
    QByteArray m_buffer;
    QMap<QString, QList<QByteArray>> m_heldAnswers;  // per request event, for "batch"
    QTimer m_readWhenPoll;                            // looks for the file that lets it read
};
