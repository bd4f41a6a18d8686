#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>

#include <atomic>
#include <limits>
#include <set>

// The bytes of one-way events that wait to be written to the engine: queued for the worker
// thread, or in the socket's buffer. An engine that stops reading would otherwise let them
// grow without end. Host threads reserve room for each event; the worker thread gives it back
// as the bytes leave for the system or are dropped with their connection.
class EventBacklog {
public:
    explicit EventBacklog(qint64 limitBytes) : m_limit(limitBytes) {}

    // Reserves `bytes`, waiting up to `waitMs` for room; false when none came. An event larger
    // than the whole limit gets room once nothing else waits.
    bool reserve(qint64 bytes, int waitMs);
    // Gives back `bytes` reserved earlier; waiters wake once the smallest waiting event fits.
    void release(qint64 bytes);
    // How many calls wait for room now.
    int waiting() const { return m_waiting.load(); }

private:
    bool tryReserve(qint64 bytes);

    const qint64 m_limit;
    std::atomic<qint64> m_bytes{0};
    QMutex m_mutex;  // with m_room, for host threads that wait for room
    QWaitCondition m_room;
    std::multiset<qint64> m_waitingSizes;  // under m_mutex: the events of the waiting threads
    // The smallest of m_waitingSizes, none when nobody waits: read by release without the lock.
    static constexpr qint64 kNobodyWaits = std::numeric_limits<qint64>::max();
    std::atomic<qint64> m_smallestWaiting{kNobodyWaits};
    std::atomic<int> m_waiting{0};
};
