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
    const auto waiting = m_waitingSizes.insert(bytes);
    m_smallestWaiting = *m_waitingSizes.begin();
    ++m_waiting;
    // A release after a failed try here locks the mutex before it wakes anyone, so it cannot
    // fall between this try and the wait; and it reads the smallest waiting size after taking
    // its bytes back, so either it sees this one or this try sees the room it made.
    bool reserved = tryReserve(bytes);
    while (!reserved && !deadline.hasExpired()) {
        m_room.wait(&m_mutex, deadline);
        reserved = tryReserve(bytes);
    }
    m_waitingSizes.erase(waiting);
    --m_waiting;
    m_smallestWaiting = m_waitingSizes.empty() ? kNobodyWaits : *m_waitingSizes.begin();
    return reserved;
}

void EventBacklog::release(qint64 bytes) {
    if (bytes <= 0) {
        return;
    }
    const qint64 left = m_bytes -= bytes;
    // A waiter is woken as soon as its event fits, or once nothing is left (an event larger
    // than the whole room); not at every event written while none fits.
    const qint64 smallest = m_smallestWaiting.load();
    if (smallest != kNobodyWaits && (left == 0 || left + smallest <= m_limit)) {
        QMutexLocker lock(&m_mutex);
        m_room.wakeAll();
    }
}
