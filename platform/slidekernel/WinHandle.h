#pragma once
#include <windows.h>

namespace slidekernel {

// Owns a kernel handle from CreateFile and its kin; closes it once.
class WinHandle {
public:
    explicit WinHandle(HANDLE handle) : handle_(handle) {}
    ~WinHandle() {
        if (Valid()) CloseHandle(handle_);
    }
    WinHandle(WinHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
    WinHandle& operator=(WinHandle&&) = delete;
    WinHandle(const WinHandle&) = delete;
    WinHandle& operator=(const WinHandle&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace slidekernel
