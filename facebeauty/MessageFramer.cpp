#include "MessageFramer.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace {

// Decimal digits of kMaxMessageBytes: a longer count is above it.
constexpr int kMaxCountDigits = 8;
static_assert(MessageFramer::kMaxMessageBytes >= 10000000 && MessageFramer::kMaxMessageBytes <= 99999999,
              "eight digits");

constexpr int kNoCount = 0;
constexpr int kCountAboveLimit = -1;

bool IsDecimalDigits(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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
    return count > MessageFramer::kMaxMessageBytes ? kCountAboveLimit : count;
}

bool IsJsonObject(const QByteArray& text) {
    if (!text.endsWith('}')) {
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

// `length` bytes of `bytes` from `from` on, without copying them.
QByteArray View(const QByteArray& bytes, int from, int length) {
    return QByteArray::fromRawData(bytes.constData() + from, length);
}

}  // namespace

void MessageFramer::addRead(const QByteArray& bytes) {
    compact();
    if (!m_bytes.isEmpty() && IsDecimalDigits(m_bytes)) {
        m_readStarts.push_back(m_bytes.size());
    }
    m_bytes += bytes;
}

MessageFramer::Step MessageFramer::next(QByteArray* message) {
    if (m_offset == m_bytes.size()) {
        clear();
        return Step::NeedMore;
    }
    if (dropStrayDigits()) {
        return Step::StrayDigits;
    }
    const int brace = m_bytes.indexOf('{', m_offset);
    const QByteArray countText = View(m_bytes, m_offset, (brace < 0 ? m_bytes.size() : brace) - m_offset);
    const int count = MessageCount(countText);
    if (brace < 0 && count == kCountAboveLimit && !m_readStarts.empty()) {
        // Digits alone, more than any count has: those before the first read that may still
        // begin a count are stray, so an endless run of digits keeps no more than a count's worth.
        m_offset = m_readStarts.front();
        m_readStarts.erase(m_readStarts.begin());
        compact();
        return Step::StrayDigits;
    }
    if (!m_readStarts.empty() && (brace < 0 || count == kCountAboveLimit || m_bytes.size() - brace < count)) {
        // A later read's own count may still prove the kept digits stray.
        compact();
        return Step::NeedMore;
    }
    if (count == kCountAboveLimit) {
        clear();
        return Step::CountAboveLimit;
    }
    if (brace < 0) {
        // Digits alone may be a count cut short; anything else can never become one.
        if (!IsDecimalDigits(countText)) {
            clear();
            return Step::NoCount;
        }
        compact();
        return Step::NeedMore;
    }
    if (count == kNoCount) {
        clear();
        return Step::NoCount;
    }
    if (m_bytes.size() - brace < count) {
        compact();
        return Step::NeedMore;
    }
    *message = m_bytes.mid(brace, count);
    m_offset = brace + count;
    m_readStarts.clear();
    return Step::Message;
}

MessageFramer::Reading MessageFramer::readingFrom(int start) const {
    const int brace = m_bytes.indexOf('{', start);
    const QByteArray countText = View(m_bytes, start, (brace < 0 ? m_bytes.size() : brace) - start);
    if (!IsDecimalDigits(countText) || countText.size() > kMaxCountDigits) {
        return Reading::NotAMessage;
    }
    if (brace < 0) {
        return Reading::Undecided;
    }
    const int count = MessageCount(countText);
    if (count <= 0) {
        return Reading::NotAMessage;
    }
    if (m_bytes.size() - brace < count) {
        return Reading::Undecided;
    }
    return IsJsonObject(View(m_bytes, brace, count)) ? Reading::WholeMessage : Reading::NotAMessage;
}

bool MessageFramer::dropStrayDigits() {
    for (auto start = m_readStarts.begin(); start != m_readStarts.end();) {
        switch (readingFrom(*start)) {
        case Reading::WholeMessage:
            m_offset = *start;
            m_readStarts.clear();
            return true;
        case Reading::NotAMessage:
            start = m_readStarts.erase(start);
            break;
        case Reading::Undecided:
            ++start;
            break;
        }
    }
    return false;
}

QByteArray MessageFramer::rest() const {
    return View(m_bytes, m_offset, m_bytes.size() - m_offset);
}

void MessageFramer::clear() {
    m_bytes.clear();
    m_offset = 0;
    m_readStarts.clear();
}

void MessageFramer::compact() {
    if (m_offset == 0) {
        return;
    }
    m_bytes.remove(0, m_offset);
    for (int& start : m_readStarts) {
        start -= m_offset;
    }
    m_offset = 0;
}
