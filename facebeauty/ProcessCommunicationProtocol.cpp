// The message protocol of ProcessCommunication: the decimal byte count of a compact JSON text
// followed by the text, both ways; requests wait for the answer with the same "uuid".
#include "ProcessCommunication.h"

#include "EngineEndpoint.h"
#include "JsonWholeNumber.h"
#include "RequestType.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QUuid>

#include <utility>

namespace {

QString UuidOf(const QJsonObject& object) {
    return object.value(QStringLiteral("uuid")).toString();
}

// "request_type" as an integer, 0 when missing or not a whole number.
int RequestTypeOf(const QJsonObject& object) {
    return JsonWholeNumber(object.value(QStringLiteral("request_type")));
}

bool IsDecimalDigits(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

QByteArray ProcessCommunication::sendRequest(QJsonObject object) {
    const QString uuid = QUuid::createUuid().toString();
    PendingReply reply;
    {
        QMutexLocker lock(&m_mutex);
        m_pendingReplies.insert(uuid, &reply);
    }
    object.insert(QStringLiteral("uuid"), uuid);
    object.insert(QStringLiteral("request_type"), static_cast<int>(RequestType::Request));
    emit sendDataSig(QJsonDocument(object).toJson(QJsonDocument::Compact));

    bool completed = reply.semaphore->tryAcquire(1, engine_endpoint::kAnswerTimeoutMs);
    if (!completed) {
        // Given up: withdraw the slot, unless a completer has already claimed it, in which
        // case its release is on the way and the slot must live until it has come.
        bool claimed = false;
        {
            QMutexLocker lock(&m_mutex);
            m_pendingReplies.remove(uuid);
            claimed = reply.answer != nullptr;
        }
        if (claimed) {
            reply.semaphore->acquire(1);
            completed = true;
        }
    }
    const QByteArray answer = completed ? *reply.answer : QByteArray();
    QMutexLocker lock(&m_mutex);
    m_pendingReplies.remove(uuid);
    return answer;
}

void ProcessCommunication::sendEvent(QJsonObject object) {
    if (!m_connected) {
        return;
    }
    object.insert(QStringLiteral("request_type"), static_cast<int>(RequestType::Event));
    emit sendDataSig(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void ProcessCommunication::onSendDataSig(QByteArray data) {
    QTcpSocket* const socket = m_socket;
    if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState) {
        const QString uuid = UuidOf(parseJson(data));
        if (!uuid.isEmpty()) {
            m_writtenRequests.insert(uuid);
        }
        socket->write(QByteArray::number(data.size()) + data);
        socket->flush();
        return;
    }
    const QString uuid = UuidOf(parseJson(data));
    if (!uuid.isEmpty()) {
        completeRequest(uuid, QByteArray());
    }
}

void ProcessCommunication::onReadyRead() {
    const QByteArray bytes = m_socket.load()->readAll();
    if (!bytes.isEmpty()) {
        receiveData(bytes);
    }
}

void ProcessCommunication::receiveData(QByteArray bytes) {
    qDebug() << "receiveData" << bytes;
    // TCP keeps no message boundaries: bytes of a message that is not yet whole wait here
    // for the next read.
    m_receiveBuffer += bytes;
    while (!m_receiveBuffer.isEmpty()) {
        const int brace = m_receiveBuffer.indexOf('{');
        if (brace < 0) {
            // Digits alone may be a count cut short; anything else can never become one.
            if (!IsDecimalDigits(m_receiveBuffer)) {
                m_receiveBuffer.clear();
            }
            return;
        }
        bool isNumber = false;
        const int count = m_receiveBuffer.left(brace).toInt(&isNumber, 10);
        if (!isNumber || count <= 0) {
            m_receiveBuffer.clear();
            return;
        }
        if (m_receiveBuffer.size() - brace < count) {
            return;
        }
        const QByteArray message = m_receiveBuffer.mid(brace, count);
        m_receiveBuffer.remove(0, brace + count);
        handleMessage(message);
        if (!m_receiveBuffer.isEmpty()) {
            qDebug() << "receiveData" << m_receiveBuffer;
        }
    }
}

void ProcessCommunication::handleMessage(const QByteArray& message) {
    const QJsonObject object = parseJson(message);
    if (RequestTypeOf(object) != static_cast<int>(RequestType::Answer)) {
        return;
    }
    const QString uuid = UuidOf(object);
    m_writtenRequests.remove(uuid);
    completeRequest(uuid, message);
}

void ProcessCommunication::completeRequest(const QString& uuid, const QByteArray& answer) {
    PendingReply* reply = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        reply = m_pendingReplies.value(uuid, nullptr);
        // Only the first completion counts: the requester may already be reading that answer.
        if (reply == nullptr || reply->answer != nullptr) {
            return;
        }
        reply->answer = std::make_unique<QByteArray>(answer);
    }
    reply->semaphore->release(1);
}

void ProcessCommunication::onConnectionEnded() {
    QTcpSocket* const socket = m_socket;
    if (socket->bytesAvailable() > 0) {
        receiveData(socket->readAll());
    }
    m_receiveBuffer.clear();
    const QSet<QString> unanswered = std::exchange(m_writtenRequests, {});
    for (const QString& uuid : unanswered) {
        completeRequest(uuid, QByteArray());
    }
}

QJsonObject ProcessCommunication::parseJson(QByteArray bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "json is false";
    }
    return document.object();
}
