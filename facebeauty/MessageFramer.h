#pragma once

#include <QByteArray>

#include <vector>

// Cuts the bytes that the engine sends into messages: a decimal byte count, then a JSON text of
// that many bytes, beginning with "{". Bytes of a message that is not yet whole are kept for
// the following reads, for TCP may cut the stream anywhere, inside a count too.
//
// Digits that end a read may be a count cut short, or stray digits that begin no message; the
// read after them tells. A read whose own bytes begin a whole message (its own count, then a
// JSON object of exactly that length) makes the digits kept before it stray: they are dropped,
// and that message is taken. A count that was really cut never reads so: the digits after the
// cut make a smaller number than the whole count, and a JSON object cut short is no JSON
// object. So a cut count always joins its digits, and stray digits cost no answer; while
// neither reading can be told yet, both wait for more bytes.
class MessageFramer {
public:
    // The largest message either side may send; a count above it is no count at all.
    static constexpr int kMaxMessageBytes = 64 * 1024 * 1024;

    enum class Step {
        Message,          // the next whole message was taken
        NeedMore,         // the bytes kept make no whole message yet
        StrayDigits,      // digits kept from earlier reads began no message and were dropped
        NoCount,          // bytes before a "{" that are no count: all bytes kept were dropped
        CountAboveLimit,  // a count no message may have: all bytes kept were dropped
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
    enum class Reading { WholeMessage, NotAMessage, Undecided };

    // What the bytes from `start` on make, read as a message of their own.
    Reading readingFrom(int start) const;
    // Drops the digits before the first read that begins a whole message by itself.
    bool dropStrayDigits();
    void compact();

    QByteArray m_bytes;
    int m_offset = 0;  // the bytes before it have been taken
    // Where later reads began inside the digits kept from an earlier read: each may begin the
    // count of the next message, the digits before it stray.
    std::vector<int> m_readStarts;
};
