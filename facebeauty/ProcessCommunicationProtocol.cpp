// The message protocol of ProcessCommunication: the decimal byte count of a compact JSON text
// followed by the text, both ways; requests wait for the answer with the same "uuid".
#include "ProcessCommunication.h"

#include "ApplicationObject.h"
#include "JsonWholeNumber.h"
#include "RequestType.h"
#include "WaitTimes.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString UuidOf(const QJsonObject& object) {
    return object.value(QStringLiteral("uuid")).toString();
}

// "request_type" as an integer, 0 when missing or not a whole number.
int RequestTypeOf(const QJsonObject& object) {
    return JsonWholeNumber(object.value(QStringLiteral("request_type")));
}

// Whether Qt's debug output is on: text for a debug line that nobody will see is not built.
bool DebugOutputOn() {
    return QLoggingCategory::defaultCategory()->isDebugEnabled();
}

// How much of the rest of a read its trace line shows.
constexpr int kRestTraceBytes = 200;

// The trace of the rest of a read after a message, which is handled next as if received by
// itself: its first bytes, and its length when there are more.
void TraceRest(const QByteArray& rest) {
    if (rest.size() <= kRestTraceBytes) {
        qDebug() << "receiveData" << rest;
    } else {
        qDebug() << "receiveData" << rest.left(kRestTraceBytes) << "..." << rest.size() << "bytes";
    }
}

}  // namespace

QByteArray ProcessCommunication::sendRequest(QJsonObject object) {
    if (!application_object::Exists()) {
        // Before the first start call Qt would hand the request to no one: the empty answer,
        // at once, as while no connection to the engine exists.
        return {};
    }
    const QString uuid = QUuid::createUuid().toString();
    PendingReply reply;
    {
        QMutexLocker lock(&m_mutex);
        m_pendingReplies.insert(uuid, &reply);
    }
    object.insert(QStringLiteral("uuid"), uuid);
    object.insert(QStringLiteral("request_type"), static_cast<int>(RequestType::Request));
    queueMessage(QJsonDocument(object).toJson(QJsonDocument::Compact), uuid);

    bool completed = reply.semaphore->tryAcquire(1, wait_times::answerMs());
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
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // An engine that reads nothing must not make the host keep its events without end: past
    // the bound the event waits for room as long as a request waits for its answer.
    if (!m_eventBacklog.reserve(text.size(), wait_times::answerMs())) {
        qDebug() << "sendEvent gives up an event: the engine has read nothing for" << wait_times::answerMs() << "ms";
        return;
    }
    queueMessage(text, QString());
}

void ProcessCommunication::queueMessage(const QByteArray& text, const QString& uuid) {
    // The worker thread handles the queued messages in the order of emission, and takes their
    // uuids in the same order: one lock keeps the two orders alike across host threads.
    QMutexLocker order(&m_sendOrderMutex);
    m_queuedUuids.enqueue(uuid);
    emit sendDataSig(text);
}

void ProcessCommunication::onSendDataSig(QByteArray data) {
    QString uuid;
    {
        QMutexLocker order(&m_sendOrderMutex);
        if (!m_queuedUuids.isEmpty()) {
            uuid = m_queuedUuids.dequeue();
        }
    }
    QTcpSocket* const socket = m_socket;
    const bool isEvent = uuid.isEmpty();
    if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState) {
        markWritten(uuid);
        socket->write(QByteArray::number(data.size()) + data);
        if (isEvent) {
            m_eventBytesInSocket += data.size();
        }
        socket->flush();
        settleEventBytes();
        return;
    }
    if (isEvent) {
        m_eventBacklog.release(data.size());
    } else {
        completeRequest(uuid, QByteArray());
    }
}

void ProcessCommunication::settleEventBytes() {
    if (m_eventBytesInSocket == 0) {
        return;
    }
    // The socket's buffer sends in order: what is left of it can hold no more event bytes
    // than it holds bytes.
    const qint64 left = std::min(m_eventBytesInSocket, m_socket.load()->bytesToWrite());
    m_eventBacklog.release(m_eventBytesInSocket - left);
    m_eventBytesInSocket = left;
}

void ProcessCommunication::markWritten(const QString& uuid) {
    if (uuid.isEmpty()) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    if (PendingReply* const reply = m_pendingReplies.value(uuid, nullptr)) {
        reply->written = true;
    }
}

void ProcessCommunication::onReadyRead() {
    QTcpSocket* const socket = m_socket;
    // Queued: the connection that had bytes may have been dropped since, closing the socket.
    if (!socket->isReadable()) {
        return;
    }
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty()) {
        receiveData(bytes);
    }
}

void ProcessCommunication::receiveData(QByteArray bytes) {
    if (DebugOutputOn()) {
        qDebug() << "receiveData" << bytes;
    }
    m_framer.addRead(bytes);
    QByteArray message;
    for (;;) {
        switch (m_framer.next(&message)) {
        case MessageFramer::Step::Message:
            handleMessage(message);
            if (DebugOutputOn() && !m_framer.rest().isEmpty()) {
                TraceRest(m_framer.rest());
            }
            break;
        case MessageFramer::Step::StrayDigits:
            qDebug() << "receiveData drops digits that began no message";
            break;
        case MessageFramer::Step::CountAboveLimit:
            // No message is that long: waiting for it would hold every later byte.
            qDebug() << "receiveData discards a read whose count is above" << MessageFramer::kMaxMessageBytes
                     << "bytes";
            return;
        case MessageFramer::Step::NoCount:
        case MessageFramer::Step::NeedMore:
            return;
        }
    }
}

void ProcessCommunication::handleMessage(const QByteArray& message) {
    const QJsonObject object = parseJson(message);
    if (RequestTypeOf(object) != static_cast<int>(RequestType::Answer)) {
        return;
    }
    completeRequest(UuidOf(object), message);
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
    m_framer.clear();
    // What the connection's buffer held is dropped with it.
    m_eventBacklog.release(m_eventBytesInSocket);
    m_eventBytesInSocket = 0;
    // Requests written to the ended connection will get no answer.
    std::vector<PendingReply*> unanswered;
    {
        QMutexLocker lock(&m_mutex);
        for (PendingReply* const reply : qAsConst(m_pendingReplies)) {
            if (reply->written && reply->answer == nullptr) {
                reply->answer = std::make_unique<QByteArray>();
                unanswered.push_back(reply);
            }
        }
    }
    for (PendingReply* const reply : unanswered) {
        reply->semaphore->release(1);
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
