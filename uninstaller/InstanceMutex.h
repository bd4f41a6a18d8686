#pragma once
#include <windows.h>

#include <string>

// Keeps two windowed runs from overlapping, across processes: the named mutex is created owned;
// a run that finds it already there does not hold the lock.
struct InstanceMutex {
    std::wstring name;
    HANDLE handle = nullptr;

    explicit InstanceMutex(std::wstring lockName) : name(std::move(lockName)) {}
    ~InstanceMutex() { Release(); }
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // Afterwards a non-null handle means the lock is held.
    void TryLock();
    // Releases and closes a held lock; nothing otherwise.
    void Release();
    // The kernel object's name for `name`.
    std::wstring ObjectName() const;
};
