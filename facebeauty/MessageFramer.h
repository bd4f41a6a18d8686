#pragma once

#include "JsonObjectExtent.h"

#include <QByteArray>

// Cuts the bytes that the engine sends into messages: a decimal byte count, then a JSON text of
// that many bytes, beginning with "{". Bytes of a message that is not yet whole are kept for
// the following reads, for TCP may cut the stream anywhere, inside a count too.
//
// Stray digits may come before a count, in the same read or in earlier ones. So the digits
// before a "{" are read at every position: the longest reading of the last few digits as a
// count that is followed by exactly that many bytes forming one JSON text (the object that
// begins at the "{", then only JSON white space) is the count, and the digits before it are
// stray. A shorter reading may take the object with part of its trailing white space, but the
// real count is longer; a longer reading would take the byte after the real text, which begins
// the next count. While the object has not ended, or only white space has come after it, the
// readings that bytes to come may still decide are waited for.
// What this covers: the real count of a JSON text that begins with its object's "{" is never
// misread, however the reads cut the stream, when the text ends with that object (Qt's compact
// form, which the engine writes); a text with white space after its object, when the read in
// which the object ends holds at least one byte after it. Only a read that ends exactly at
// the closing bracket of a text with trailing white space is taken as it stands: the longest
// reading whose text ends there, which is the shorter, stray-digit reading. And a text with
// trailing white space that stray digits come before is taken once the byte after it has come.
// When no reading makes a whole text, the digits as written are the count.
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
    int m_blanks = 0;            // JSON white space bytes looked at right after the object
    bool m_blanksEnded = false;  // a byte other than white space followed them
    bool m_judged = false;       // every reading was decided
    int m_wholeReading = -1;     // where the digits of the reading that makes a whole text begin
    int m_wholeCount = 0;        // and its count
    bool m_digitsDropped = false;  // leading digits were dropped as more than a count may have
};
