#include "DebugCapture.h"

#include <QMutexLocker>
#include <QtGlobal>

namespace {

QMutex g_mutex;
QStringList g_lines;
QString g_containing;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg && message.contains(g_containing)) {
        QMutexLocker lock(&g_mutex);
        g_lines.append(message);
    }
}

}  // namespace

DebugCapture::DebugCapture(const QString& containing) {
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    g_containing = containing;
    qInstallMessageHandler(Collect);
}

DebugCapture::~DebugCapture() {
    qInstallMessageHandler(nullptr);
}

QStringList DebugCapture::lines() const {
    QMutexLocker lock(&g_mutex);
    return g_lines;
}
