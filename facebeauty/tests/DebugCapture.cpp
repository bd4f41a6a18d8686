#include "DebugCapture.h"

#include <QMutexLocker>
#include <QtGlobal>

namespace {

QMutex g_mutex;
QStringList g_lines;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg) {
        QMutexLocker lock(&g_mutex);
        g_lines.append(message);
    }
}

}  // namespace

DebugCapture::DebugCapture() {
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    qInstallMessageHandler(Collect);
}

DebugCapture::~DebugCapture() {
    qInstallMessageHandler(nullptr);
}

QStringList DebugCapture::lines() const {
    QMutexLocker lock(&g_mutex);
    return g_lines;
}
