// The message protocol of ProcessCommunication: the decimal byte count of a compact JSON text
// followed by the text, both ways; requests wait for the answer with the same "uuid".
#include "ProcessCommunication.h"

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

#include <cstring>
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

bool IsDecimalDigits(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The largest message either side may send; a count above it is no count at all.
constexpr int kMaxMessageBytes = 64 * 1024 * 1024;
// Decimal digits of kMaxMessageBytes: a longer count is above it.
constexpr int kMaxCountDigits = 8;
static_assert(kMaxMessageBytes >= 10000000 && kMaxMessageBytes <= 99999999, "eight digits");

constexpr int kNoCount = 0;
constexpr int kCountAboveLimit = -1;

// The count that `text`, the bytes before a message's "{", gives: kNoCount when they read as
// no positive integer, kCountAboveLimit when no message can be that long.
int MessageCount(const QByteArray& text) {
    if (text.size() > kMaxCountDigits) {
        return IsDecimalDigits(text) ? kCountAboveLimit : kNoCount;
    }
    bool isNumber = false;
    const int count = text.toInt(&isNumber, 10);
    if (!isNumber || count <= 0) {
        return kNoCount;
    }
    return count > kMaxMessageBytes ? kCountAboveLimit : count;
}

// Whether Qt's debug output is on: text for a debug line that nobody will see is not built.
bool DebugOutputOn() {
    return QLoggingCategory::defaultCategory()->isDebugEnabled();
}

// How much of the rest of a read its trace line shows.
constexpr int kRestTraceBytes = 200;

// The trace of the bytes from `offset` on, which are handled next as if received by
// themselves: their first bytes, and their length when there are more.
void TraceRest(const QByteArray& bytes, int offset) {
    const int length = bytes.size() - offset;
    if (length <= kRestTraceBytes) {
        qDebug() << "receiveData" << bytes.mid(offset);
    } else {
        qDebug() << "receiveData" << bytes.mid(offset, kRestTraceBytes) << "..." << length << "bytes";
    }
}

// The "uuid" of a message as sendRequest writes it, without parsing it: compact JSON whose
// members come in the order of their names, so that "uuid" is the last one. Empty for an
// event, which has none.
QString TrailingUuidOf(const QByteArray& text) {
    static constexpr char kKey[] = "\"uuid\":\"";
    constexpr int kKeyLength = sizeof(kKey) - 1;
    constexpr int kUuidLength = 38;  // braces, 32 hexadecimal digits and four dashes
    constexpr int kTailLength = kKeyLength + kUuidLength + 2;  // and the closing quote and brace
    if (text.size() <= kTailLength || !text.endsWith("\"}")) {
        return {};
    }
    const char* const tail = text.constData() + text.size() - kTailLength;
    if ((tail[-1] != ',' && tail[-1] != '{') || std::memcmp(tail, kKey, kKeyLength) != 0) {
        return {};
    }
    return QString::fromLatin1(tail + kKeyLength, kUuidLength);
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
    emit sendDataSig(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void ProcessCommunication::onSendDataSig(QByteArray data) {
    QTcpSocket* const socket = m_socket;
    if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState) {
        markWritten(TrailingUuidOf(data));
        socket->write(QByteArray::number(data.size()) + data);
        socket->flush();
        return;
    }
    const QString uuid = UuidOf(parseJson(data));
    if (!uuid.isEmpty()) {
        completeRequest(uuid, QByteArray());
    }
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
    const QByteArray bytes = m_socket.load()->readAll();
    if (!bytes.isEmpty()) {
        receiveData(bytes);
    }
}

void ProcessCommunication::receiveData(QByteArray bytes) {
    if (DebugOutputOn()) {
        qDebug() << "receiveData" << bytes;
    }
    // TCP keeps no message boundaries: bytes of a message that is not yet whole wait here
    // for the next read. Messages are taken by moving `offset`, and the bytes before it go
    // once at the end, so that a read of many messages costs its length, not its square.
    m_receiveBuffer += bytes;
    int offset = 0;
    while (offset < m_receiveBuffer.size()) {
        const int brace = m_receiveBuffer.indexOf('{', offset);
        const QByteArray countText = QByteArray::fromRawData(
            m_receiveBuffer.constData() + offset, (brace < 0 ? m_receiveBuffer.size() : brace) - offset);
        const int count = MessageCount(countText);
        if (count == kCountAboveLimit) {
            // No message is that long: waiting for it would hold every later byte.
            qDebug() << "receiveData discards a read whose count is above" << kMaxMessageBytes << "bytes";
            m_receiveBuffer.clear();
            return;
        }
        if (brace < 0) {
            // Digits alone may be a count cut short; anything else can never become one.
            if (!IsDecimalDigits(countText)) {
                m_receiveBuffer.clear();
                return;
            }
            break;
        }
        if (count == kNoCount) {
            m_receiveBuffer.clear();
            return;
        }
        if (m_receiveBuffer.size() - brace < count) {
            break;
        }
        const QByteArray message = m_receiveBuffer.mid(brace, count);
        offset = brace + count;
        handleMessage(message);
        if (offset < m_receiveBuffer.size() && DebugOutputOn()) {
            TraceRest(m_receiveBuffer, offset);
        }
    }
    m_receiveBuffer.remove(0, offset);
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
    m_receiveBuffer.clear();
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
