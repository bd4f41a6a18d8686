#pragma once

#include <QByteArray>
#include <QFile>

// Appends one line per record to the file that BELVISAHOST_JOURNAL names (nothing when
// unset): the start arguments, then every received message as it came, count included.
class EngineJournal {
public:
    EngineJournal();
    EngineJournal(const EngineJournal&) = delete;
    EngineJournal& operator=(const EngineJournal&) = delete;

    void append(const QByteArray& line);

private:
    QFile m_file;
};
