#include "EngineConnection.h"

#include "EngineJournal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// How often a connection that waits to read looks for its file.
constexpr int kReadWhenPollMs = 20;
// How long a flood's answer waits for its trigger file at most: ten minutes.
constexpr int kAnswerWhenPolls = 600000 / kReadWhenPollMs;

QByteArray Framed(const QJsonObject& object) {
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QByteArray::number(text.size()) + text;
}

// The answer members that the engine gives when the script names none.
QJsonObject DefaultReply(const QString& event, const QJsonValue& data) {
    if (event == QLatin1String("facePos")) {
        // Coordinates follow the index, so that every answer can be told apart.
        const double base = data.toDouble() * 4;
        return {{"event", event}, {"data", 0}, {"left", base}, {"top", base + 1}, {"right", base + 2},
                {"bottom", base + 3}};
    }
    if (event == QLatin1String("faceNum") || event == QLatin1String("export")) {
        return {{"event", event}, {"data", 1}};
    }
    return {{"event", event}, {"data", 0}};
}

}  // namespace

EngineConnection::EngineConnection(QTcpSocket* socket, const AnswerScript& script, EngineJournal& journal)
    : QObject(socket), m_socket(socket), m_script(script), m_journal(journal) {
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QIODevice::readyRead, this, &EngineConnection::onReadyRead);
    connect(m_socket, &QAbstractSocket::disconnected, m_socket, &QObject::deleteLater);
    const QString readWhen = qEnvironmentVariable("BELVISAHOST_READ_WHEN");
    if (!readWhen.isEmpty() && !QFileInfo::exists(readWhen)) {
        // Reads nothing until that file exists, as a stalled engine does: Qt takes at most a
        // byte, and the rest waits in the system's buffers and the client's.
        m_socket->setReadBufferSize(1);
        connect(&m_readWhenPoll, &QTimer::timeout, this, [this, readWhen] {
            if (QFileInfo::exists(readWhen)) {
                m_readWhenPoll.stop();
                m_socket->setReadBufferSize(0);
                onReadyRead();
            }
        });
        m_readWhenPoll.start(kReadWhenPollMs);
    }
}

void EngineConnection::onReadyRead() {
    if (m_socket->readBufferSize() == 1) {
        return;  // reading is paused
    }
    m_buffer += m_socket->readAll();
    // Whole messages are cut from the front and removed once: a read may hold many thousands.
    int from = 0;
    for (;;) {
        const int brace = m_buffer.indexOf('{', from);
        if (brace < 0) {
            break;
        }
        bool isNumber = false;
        const int count = m_buffer.mid(from, brace - from).toInt(&isNumber);
        if (!isNumber || count <= 0) {
            m_journal.append("unreadable " + m_buffer.mid(from));
            m_buffer.clear();
            return;
        }
        if (m_buffer.size() - brace < count) {
            break;
        }
        const QByteArray frame = m_buffer.mid(from, brace - from + count);
        const QByteArray text = m_buffer.mid(brace, count);
        from = brace + count;
        handleMessage(frame, text);
    }
    m_buffer.remove(0, from);
}

void EngineConnection::handleMessage(const QByteArray& frame, const QByteArray& text) {
    m_journal.append(frame);
    const QJsonObject message = QJsonDocument::fromJson(text).object();
    if (message.value(QStringLiteral("request_type")).toInt() != 1) {
        return;  // events need no answer
    }
    const AnswerRule rule = m_script.ruleFor(message.value(QStringLiteral("event")).toString());
    if (rule.exit) {
        std::_Exit(0);
    }
    if (rule.delayMs > 0) {
        QTimer::singleShot(rule.delayMs, this, [this, message, rule] { answer(message, rule); });
    } else {
        answer(message, rule);
    }
}

void EngineConnection::answer(const QJsonObject& request, const AnswerRule& rule) {
    const QString uuid = request.value(QStringLiteral("uuid")).toString();
    const QString event = request.value(QStringLiteral("event")).toString();
    if (!rule.floodHead.isEmpty() || rule.floodBytes > 0) {
        flood(rule);
    }
    QByteArray before;
    for (const QJsonValue& item : rule.before) {
        if (item.isString()) {
            before += item.toString().toUtf8();
            continue;
        }
        QJsonObject extra = item.toObject();
        if (extra.value(QStringLiteral("uuid")).toString() == QLatin1String("%UUID%")) {
            extra.insert(QStringLiteral("uuid"), uuid);
        }
        before += Framed(extra);
    }
    QByteArray bytes = before.repeated(std::max(rule.beforeTimes, 0));
    if (!rule.noAnswer) {
        QJsonObject reply = rule.reply ? *rule.reply : DefaultReply(event, request.value(QStringLiteral("data")));
        if (rule.dataFromArgument >= 0) {
            reply.insert(QStringLiteral("data"), QCoreApplication::arguments().value(1 + rule.dataFromArgument).toInt());
        }
        reply.insert(QStringLiteral("uuid"), uuid);
        reply.insert(QStringLiteral("request_type"), 2);
        bytes += Framed(reply);
    }
    if (rule.batch > 1) {
        QList<QByteArray>& held = m_heldAnswers[event];
        held.prepend(bytes);
        if (held.size() < rule.batch) {
            return;
        }
        bytes = held.join();
        held.clear();
    }
    writePieces(bytes, rule.splitAt, rule.pauseMs);
    if (rule.close) {
        m_socket->disconnectFromHost();
    }
}

void EngineConnection::writePieces(const QByteArray& bytes, const std::vector<int>& splitAt, int pauseMs) {
    int from = 0;
    for (const int at : splitAt) {
        if (at <= from || at >= bytes.size()) {
            continue;
        }
        m_socket->write(bytes.mid(from, at - from));
        m_socket->flush();
        m_socket->waitForBytesWritten(1000);
        QThread::msleep(static_cast<unsigned long>(std::max(pauseMs, 0)));
        from = at;
    }
    m_socket->write(bytes.mid(from));
    m_socket->flush();
}

void EngineConnection::flood(const AnswerRule& rule) {
    writeWholly(rule.floodHead);
    const QByteArray chunk(1 << 20, 'x');
    for (qint64 left = rule.floodBytes; left > 0 && m_socket->state() == QAbstractSocket::ConnectedState;
         left -= chunk.size()) {
        writeWholly(left < chunk.size() ? chunk.left(static_cast<int>(left)) : chunk);
    }
    QThread::msleep(static_cast<unsigned long>(std::max(rule.pauseMs, 0)));
    // Bounded, so that an engine whose test has gone does not stay.
    for (int polls = 0; !rule.answerWhen.isEmpty() && !QFileInfo::exists(rule.answerWhen) && polls < kAnswerWhenPolls;
         ++polls) {
        QThread::msleep(kReadWhenPollMs);
    }
}

// Writes `bytes` and waits until the system has taken them all, so that a pause after it
// separates it from what follows.
void EngineConnection::writeWholly(const QByteArray& bytes) {
    m_socket->write(bytes);
    while (m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(5000)) {
    }
}
