#pragma once
#include <windows.h>

#include <utility>

namespace win32 {

// Sole owner of a kernel handle (file, process, thread, event, mutex, token); closes it once.
// Calls report failure with null or with INVALID_HANDLE_VALUE: both are taken as no handle, so
// the result of any of them can be owned as it comes.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(Normal(handle)) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // The handle, null when there is none.
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != nullptr; }
    explicit operator bool() const { return Valid(); }

    // Closes the handle held and takes `handle` instead.
    void Reset(HANDLE handle = nullptr) {
        const HANDLE old = std::exchange(handle_, Normal(handle));
        if (old != nullptr) CloseHandle(old);
    }
    // Gives up the handle without closing it.
    HANDLE Release() { return std::exchange(handle_, nullptr); }

private:
    static HANDLE Normal(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

    HANDLE handle_ = nullptr;
};

}  // namespace win32
