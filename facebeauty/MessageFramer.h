#pragma once

#include "JsonObjectExtent.h"

#include <QByteArray>

// Cuts the bytes that the engine sends into messages: a decimal byte count, then a JSON text of
// that many bytes, beginning with "{". Bytes of a message that is not yet whole are kept for
// the following reads, for TCP may cut the stream anywhere, inside a count too.
//
// Stray digits may come before a count, in the same read or in earlier ones. So the digits
// before a "{" are read at every position: the last few digits that, read as a count, are
// followed by exactly that many bytes forming one whole JSON object are the count, and the
// digits before them are stray. A real count is never misread so: its text's first bytes never
// form a whole object by themselves, and a longer reading would hold the object and more. While
// the object that begins at the "{" has not yet ended, the readings it may still decide are
// waited for. When no reading makes a whole object, the digits as written are the count.
class MessageFramer {
public:
    // The largest message either side may send; a count above it is no count at all.
    static constexpr int kMaxMessageBytes = 64 * 1024 * 1024;

    enum class Step {
        Message,          // the next whole message was taken
        NeedMore,         // the bytes kept make no whole message yet
        StrayDigits,      // digits before the count of the next message were dropped
        NoCount,          // bytes before a "{" that are no count: all bytes kept were dropped
        CountAboveLimit,  // digits more than a count may have, or a count no message may have:
                          // dropped, all but the last digits that may still begin a count
    };

    // Adds the bytes of one read behind those kept.
    void addRead(const QByteArray& bytes);
    // Takes the next step through the bytes kept; on Step::Message, `message` holds its text.
    Step next(QByteArray* message);
    // The bytes after the last message taken, valid until the next call.
    QByteArray rest() const;
    // Drops every byte kept.
    void clear();

private:
    // The step for the digits from m_offset up to the "{" at m_brace.
    Step readDigitsBeforeBrace(QByteArray* message);
    Step take(int count, QByteArray* message);
    void forgetDigits();
    void compact();

    QByteArray m_bytes;
    int m_offset = 0;  // the bytes before it have been taken
    // What is known of the digits at m_offset, so that each byte is looked at once however
    // many reads a message takes:
    int m_brace = -1;            // the "{" after them, once found
    JsonObjectExtent m_extent;   // of the object that begins at m_brace
    bool m_extentJudged = false;  // the reading that matches the object's length was looked for
    int m_wholeReading = -1;     // where the digits of the reading that makes a whole object begin
    bool m_digitsDropped = false;  // leading digits were dropped as more than a count may have
};
