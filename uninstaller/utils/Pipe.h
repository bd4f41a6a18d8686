#pragma once
#include <windows.h>

// One anonymous pipe, both ends inheritable from creation; closes what it still holds.
// Throws Utils::Exception when the system refuses the pipe.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    HANDLE WriteEnd() const { return m_write; }
    HANDLE ReadEnd() const { return m_read; }
    void CloseWriteEnd();
    void CloseReadEnd();

private:
    HANDLE m_write = nullptr;
    HANDLE m_read = nullptr;
};
