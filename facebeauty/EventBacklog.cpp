#include "EventBacklog.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

bool EventBacklog::tryReserve(qint64 bytes) {
    qint64 current = m_bytes.load();
    do {
        if (current > 0 && current + bytes > m_limit) {
            return false;
        }
    } while (!m_bytes.compare_exchange_weak(current, current + bytes));
    return true;
}

bool EventBacklog::reserve(qint64 bytes, int waitMs) {
    if (tryReserve(bytes)) {
        return true;  // the usual case: no lock
    }
    const QDeadlineTimer deadline(waitMs);
    QMutexLocker lock(&m_mutex);
    ++m_waiters;
    // A release after a failed try here locks the mutex before it wakes anyone, so it cannot
    // fall between this try and the wait.
    bool reserved = tryReserve(bytes);
    while (!reserved && !deadline.hasExpired()) {
        m_room.wait(&m_mutex, deadline);
        reserved = tryReserve(bytes);
    }
    --m_waiters;
    return reserved;
}

void EventBacklog::release(qint64 bytes) {
    if (bytes <= 0) {
        return;
    }
    const qint64 left = m_bytes -= bytes;
    // Waiters are woken once a good part of the room is free, not at every event written:
    // a wake-up per event would have the host and the worker thread take turns for each.
    if (m_waiters.load() > 0 && (left <= m_limit - m_limit / 4 || left == 0)) {
        QMutexLocker lock(&m_mutex);
        m_room.wakeAll();
    }
}
