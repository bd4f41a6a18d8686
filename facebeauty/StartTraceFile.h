#pragma once

#include <QFile>

// The start call's trace file: opened without shortening, written from its first byte,
// flushed after every text, closed when the object ends. Texts are lost when it cannot open.
class StartTraceFile {
public:
    StartTraceFile();
    StartTraceFile(const StartTraceFile&) = delete;
    StartTraceFile& operator=(const StartTraceFile&) = delete;

    void write(const char* text);

private:
    QFile m_file;
};
