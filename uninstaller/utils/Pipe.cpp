#include "Pipe.h"

#include "Exception.h"

Pipe::Pipe() {
    SECURITY_ATTRIBUTES security{sizeof(security), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    const BOOL created = CreatePipe(&read, &write, &security, 0);
    // Owned before the result is looked at, so an end the call left set is closed either way.
    m_read = win32::UniqueHandle(read);
    m_write = win32::UniqueHandle(write);
    if (!created) {
        CloseWriteEnd();
        CloseReadEnd();
        throw Utils::Exception();
    }
}

Pipe::~Pipe() {
    CloseWriteEnd();
    CloseReadEnd();
}
