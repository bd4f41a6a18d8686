#pragma once
#include <windows.h>

#include <memory>

namespace splash {

struct KernelHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Sole owner of a kernel handle (mutex, file); empty when there is none, and an empty owner is
// never closed. Calls that signal failure with INVALID_HANDLE_VALUE go through OwnFileHandle.
using KernelHandle = std::unique_ptr<void, KernelHandleCloser>;

inline KernelHandle OwnFileHandle(HANDLE file) {
    return KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

}  // namespace splash
