#include "Pipe.h"

#include "Exception.h"

namespace {

void CloseAndClear(HANDLE& handle) {
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

}  // namespace

Pipe::Pipe() {
    SECURITY_ATTRIBUTES security{sizeof(security), nullptr, TRUE};
    if (!CreatePipe(&m_read, &m_write, &security, 0)) {
        CloseAndClear(m_write);
        CloseAndClear(m_read);
        throw Utils::Exception();
    }
}

Pipe::~Pipe() {
    CloseAndClear(m_write);
    CloseAndClear(m_read);
}

void Pipe::CloseWriteEnd() { CloseAndClear(m_write); }

void Pipe::CloseReadEnd() { CloseAndClear(m_read); }
