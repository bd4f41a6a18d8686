/*
 * Routes every Qt message of the process into one shared list while an instance lives, keeping
 * those of the chosen kind whose text contains a given string. The list and filter are file-wide
 * and guarded by a mutex, as messages may come from any thread.
 */
#include "QtMessageCapture.h"

#include <QMutexLocker>
#include <QtGlobal>

namespace {

QMutex g_mutex;
QStringList g_lines;
QString g_containing;
QtMessageCapture::Messages g_messages = QtMessageCapture::Messages::Debug;

bool Wanted(QtMsgType type) {
    const bool debug = type == QtDebugMsg || type == QtInfoMsg;
    return debug == (g_messages == QtMessageCapture::Messages::Debug);
}

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&g_mutex);
    if (Wanted(type) && message.contains(g_containing)) {
        g_lines.append(message);
    }
}

}  // namespace

// The state is shared, so a new capture clears the lines and replaces the filter of any earlier
// one.
QtMessageCapture::QtMessageCapture(const QString& containing, Messages messages) {
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    g_containing = containing;
    g_messages = messages;
    qInstallMessageHandler(Collect);
}

// Passing null puts back Qt's default handler, not the one installed before the constructor.
QtMessageCapture::~QtMessageCapture() {
    qInstallMessageHandler(nullptr);
}

QStringList QtMessageCapture::lines() const {
    QMutexLocker lock(&g_mutex);
    return g_lines;
}
