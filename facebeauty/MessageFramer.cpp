#include "MessageFramer.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <array>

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

// The count that `text`, the digits before a message's "{", gives: kNoCount when they read as
// no positive integer, kCountAboveLimit when no message can be that long.
int MessageCount(const QByteArray& text) {
    if (text.size() > kMaxCountDigits) {
        return kCountAboveLimit;
    }
    bool isNumber = false;
    const int count = text.toInt(&isNumber, 10);
    if (!isNumber || count <= 0) {
        return kNoCount;
    }
    return count > MessageFramer::kMaxMessageBytes ? kCountAboveLimit : count;
}

bool IsJsonObject(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

// The white space that a JSON text may hold around its value.
bool IsJsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// `length` bytes of `bytes` from `from` on, without copying them.
QByteArray View(const QByteArray& bytes, int from, int length) {
    return QByteArray::fromRawData(bytes.constData() + from, length);
}

// A count that the digits before a "{" may end with: where its digits begin, and its value.
struct Reading {
    int start = 0;
    int count = 0;
};

struct Readings {
    std::array<Reading, kMaxCountDigits> items{};
    int size = 0;
};

// The readings of the `digits` digits that end at `brace`, shortest first: every ending of at
// most kMaxCountDigits digits that begins with no 0 and counts at most kMaxMessageBytes.
Readings ReadingsBefore(const QByteArray& bytes, int brace, int digits) {
    Readings readings;
    int value = 0;
    int scale = 1;
    for (int length = 1; length <= std::min(digits, kMaxCountDigits); ++length) {
        const char digit = bytes[brace - length];
        value += (digit - '0') * scale;
        scale *= 10;
        if (value > MessageFramer::kMaxMessageBytes) {
            break;
        }
        if (digit != '0') {
            readings.items[readings.size++] = Reading{brace - length, value};
        }
    }
    return readings;
}

}  // namespace

void MessageFramer::addRead(const QByteArray& bytes) {
    compact();
    m_bytes += bytes;
}

MessageFramer::Step MessageFramer::next(QByteArray* message) {
    if (m_offset == m_bytes.size()) {
        clear();
        return Step::NeedMore;
    }
    if (m_brace >= 0) {
        return readDigitsBeforeBrace(message);
    }
    const int brace = m_bytes.indexOf('{', m_offset);
    const int end = brace < 0 ? m_bytes.size() : brace;
    if (end == m_offset || !IsDecimalDigits(View(m_bytes, m_offset, end - m_offset))) {
        // Anything but digits before a "{" can never become a count.
        clear();
        return Step::NoCount;
    }
    if (brace >= 0) {
        m_brace = brace;
        return readDigitsBeforeBrace(message);
    }
    if (end - m_offset > kMaxCountDigits) {
        // Digits alone, more than any count has: only the last ones may still begin a count,
        // so an endless run of digits keeps no more than a count's worth.
        m_offset = end - kMaxCountDigits;
        m_digitsDropped = true;
        compact();
        return Step::CountAboveLimit;
    }
    // Digits alone may be a count cut short.
    compact();
    return Step::NeedMore;
}

MessageFramer::Step MessageFramer::readDigitsBeforeBrace(QByteArray* message) {
    const int digits = m_brace - m_offset;
    const int available = m_bytes.size() - m_brace;
    if (!m_judged) {
        const Readings readings = ReadingsBefore(m_bytes, m_brace, digits);
        const int longest = readings.size == 0 ? 0 : readings.items[readings.size - 1].count;
        // Bytes beyond the longest reading decide nothing.
        const int end = std::min(available, longest);
        m_extent.scan(m_bytes.constData() + m_brace, end);
        const int length = m_extent.length();
        if (length == 0 && !m_extent.broken() && m_extent.scanned() < longest) {
            // The object may still end where a reading says: wait for it.
            compact();
            return Step::NeedMore;
        }
        if (length > 0) {
            while (!m_blanksEnded && length + m_blanks < end) {
                if (IsJsonBlank(m_bytes[m_brace + length + m_blanks])) {
                    ++m_blanks;
                } else {
                    m_blanksEnded = true;
                }
            }
            // White space after the object, and a reading that reaches past it with its bytes
            // still to come: that reading may yet be the longest that makes a whole text.
            const Reading& last = readings.items[readings.size - 1];
            if (m_blanks > 0 && !m_blanksEnded && last.count > length + m_blanks) {
                compact();
                return Step::NeedMore;
            }
        }
        m_judged = true;
        // The longest reading that takes the object and white space only; the digits as
        // written need no proof, they are the count whatever the text holds.
        for (int i = readings.size - 1; length > 0 && i >= 0 && m_wholeReading < 0; --i) {
            const Reading& reading = readings.items[i];
            const bool asWritten = reading.start == m_offset && !m_digitsDropped;
            if (reading.count >= length && reading.count <= length + m_blanks &&
                (asWritten || IsJsonObject(View(m_bytes, m_brace, reading.count)))) {
                m_wholeReading = reading.start;
                m_wholeCount = reading.count;
            }
        }
    }
    if (m_wholeReading > m_offset) {
        m_offset = m_wholeReading;
        return Step::StrayDigits;
    }
    if (m_wholeReading == m_offset) {
        return take(m_wholeCount, message);
    }
    // No reading makes a whole object: the digits as written are the count, and a text that
    // is no JSON object is still taken whole, so that the messages after it stay in step.
    const int count = m_digitsDropped ? kCountAboveLimit : MessageCount(View(m_bytes, m_offset, digits));
    if (count == kCountAboveLimit) {
        clear();
        return Step::CountAboveLimit;
    }
    if (count == kNoCount) {
        clear();
        return Step::NoCount;
    }
    if (available < count) {
        compact();
        return Step::NeedMore;
    }
    return take(count, message);
}

MessageFramer::Step MessageFramer::take(int count, QByteArray* message) {
    *message = m_bytes.mid(m_brace, count);
    m_offset = m_brace + count;
    forgetDigits();
    return Step::Message;
}

QByteArray MessageFramer::rest() const {
    return View(m_bytes, m_offset, m_bytes.size() - m_offset);
}

void MessageFramer::clear() {
    m_bytes.clear();
    m_offset = 0;
    forgetDigits();
}

void MessageFramer::forgetDigits() {
    m_brace = -1;
    m_extent = JsonObjectExtent();
    m_blanks = 0;
    m_blanksEnded = false;
    m_judged = false;
    m_wholeReading = -1;
    m_wholeCount = 0;
    m_digitsDropped = false;
}

void MessageFramer::compact() {
    if (m_offset == 0) {
        return;
    }
    m_bytes.remove(0, m_offset);
    if (m_brace >= 0) {
        m_brace -= m_offset;
    }
    if (m_wholeReading >= 0) {
        m_wholeReading -= m_offset;
    }
    m_offset = 0;
}
