/*
 * Owns one kernel handle, move-only, and closes it through Reset when it is replaced or destroyed.
 */
#pragma once
#include <windows.h>

#include <utility>

namespace Utils {

// Sole owner of a kernel handle (null or INVALID_HANDLE_VALUE mean none); closes it once.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : m_handle(handle) {}
    ~UniqueHandle() { Reset(); }
    // The source is left null, so its own destructor closes nothing.
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // A self-move is skipped, since Reset would otherwise close the very handle this object is
        // taking back.
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    void Reset() {
        if (Valid()) CloseHandle(m_handle);
        // Null afterwards even when the value was INVALID_HANDLE_VALUE, so Valid stays false until
        // a new handle is taken.
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

}  // namespace Utils
