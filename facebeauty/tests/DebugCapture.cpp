/*
 * Routes every Qt message of the process into one shared list while an instance lives, keeping
 * those of the chosen kind that contain a given text; a mutex guards the list and filter because
 * messages may come from any thread.
 */
#include "DebugCapture.h"

#include <QMutexLocker>
#include <QtGlobal>

namespace {

QMutex g_mutex;
QStringList g_lines;
QString g_containing;
DebugCapture::Messages g_messages = DebugCapture::Messages::Debug;

// Debug and info count as debug; with Messages::Debug only those are kept, otherwise only the
// other kinds.
bool Wanted(QtMsgType type) {
    const bool debug = type == QtDebugMsg || type == QtInfoMsg;
    return debug == (g_messages == DebugCapture::Messages::Debug);
}

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&g_mutex);
    if (Wanted(type) && message.contains(g_containing)) {
        g_lines.append(message);
    }
}

}  // namespace

DebugCapture::DebugCapture(const QString& containing, Messages messages) {
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    g_containing = containing;
    g_messages = messages;
    qInstallMessageHandler(Collect);
}

DebugCapture::~DebugCapture() {
    qInstallMessageHandler(nullptr);
}

QStringList DebugCapture::lines() const {
    QMutexLocker lock(&g_mutex);
    return g_lines;
}
