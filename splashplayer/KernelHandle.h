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

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};

// Sole owner of a file search of FindFirstFileW; empty when the search found nothing.
using FindHandle = std::unique_ptr<void, FindCloser>;

inline FindHandle OwnFindHandle(HANDLE search) {
    return FindHandle(search == INVALID_HANDLE_VALUE ? nullptr : search);
}

}  // namespace splash
