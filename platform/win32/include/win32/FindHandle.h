#pragma once
#include <windows.h>

#include <utility>

namespace win32 {

// Sole owner of a search of FindFirstFileW and its kin; closed with FindClose. Empty when the
// search found nothing (INVALID_HANDLE_VALUE).
class FindHandle {
public:
    FindHandle() = default;
    explicit FindHandle(HANDLE search) : search_(search) {}
    ~FindHandle() { Reset(); }
    FindHandle(FindHandle&& other) noexcept : search_(std::exchange(other.search_, INVALID_HANDLE_VALUE)) {}
    FindHandle& operator=(FindHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            search_ = std::exchange(other.search_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    HANDLE Get() const { return search_; }
    bool Valid() const { return search_ != INVALID_HANDLE_VALUE && search_ != nullptr; }
    explicit operator bool() const { return Valid(); }
    void Reset() {
        if (Valid()) FindClose(search_);
        search_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE search_ = INVALID_HANDLE_VALUE;
};

}  // namespace win32
