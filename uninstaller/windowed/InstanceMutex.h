#pragma once
#include <windows.h>

#include <string>

#include "win32/UniqueHandle.h"

// Keeps two windowed runs from overlapping, across processes: the named mutex is created owned;
// a run that finds it already there does not hold the lock. A held lock is released and its
// handle closed when the object goes, at the latest.
class InstanceMutex {
public:
    explicit InstanceMutex(std::wstring name) : m_name(std::move(name)) {}
    ~InstanceMutex() { Release(); }
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // Afterwards a non-null handle means the lock is held.
    void TryLock();
    // Releases and closes a held lock; nothing otherwise.
    void Release();

    // The mutex while the lock is held, null otherwise.
    HANDLE Handle() const { return m_handle.Get(); }
    // The kernel object's name for the lock's name.
    std::wstring ObjectName() const;

private:
    std::wstring m_name;
    win32::UniqueHandle m_handle;
};
