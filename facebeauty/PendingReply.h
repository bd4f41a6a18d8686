#pragma once

#include <QByteArray>
#include <QSemaphore>

#include <memory>

// One request that waits for its answer. The requester owns it and withdraws it from the table
// when its wait ends; a completer, holding the table's mutex, sets the answer once and then
// releases the semaphore.
struct PendingReply {
    std::unique_ptr<QSemaphore> semaphore = std::make_unique<QSemaphore>(0);
    std::unique_ptr<QByteArray> answer;  // null until the request is completed
    bool written = false;                // set under the mutex once the request is on the wire
};
