/*
 * Opens the trace path once; each text is flushed at once, or dropped when opening failed.
 */
#include "StartTraceFile.h"

#include <QIODevice>

StartTraceFile::StartTraceFile() : m_file(QStringLiteral("d:/log.txt")) {
    m_file.open(QIODevice::ReadWrite);
}

void StartTraceFile::write(const char* text) {
    if (m_file.isOpen()) {
        m_file.write(text);
        m_file.flush();
    }
}
