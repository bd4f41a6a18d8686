#pragma once
#include <windows.h>

#include <memory>

namespace testing_support {

// Owner of a kernel handle that is closed with CloseHandle (null for none).
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace testing_support
