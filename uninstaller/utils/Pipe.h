#pragma once
#include "win32/UniqueHandle.h"

#include <windows.h>

// One anonymous pipe, both ends inheritable from creation; closes what it still holds.
// Throws Utils::Exception when the system refuses the pipe.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    HANDLE WriteEnd() const { return m_write.Get(); }
    HANDLE ReadEnd() const { return m_read.Get(); }
    void CloseWriteEnd() { m_write.Reset(); }
    void CloseReadEnd() { m_read.Reset(); }

private:
    win32::UniqueHandle m_write;
    win32::UniqueHandle m_read;
};
