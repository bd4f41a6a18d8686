/*
 * Appends journal lines to the file the variable names, opened once for appending; each line is
 * flushed as soon as it is written, and nothing is written when the variable is unset or the file
 * did not open.
 */
#include "EngineJournal.h"

EngineJournal::EngineJournal() : m_file(qEnvironmentVariable("BELVISAHOST_JOURNAL")) {
    if (!m_file.fileName().isEmpty()) {
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
}

void EngineJournal::append(const QByteArray& line) {
    if (m_file.isOpen()) {
        m_file.write(line + '\n');
        m_file.flush();
    }
}
