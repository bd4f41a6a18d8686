#pragma once
#include <windows.h>

#include "UniqueResource.h"

namespace win32 {

// A kernel handle (file, process, thread, event, mutex, token), closed with CloseHandle. Calls
// report failure with null or with INVALID_HANDLE_VALUE: both are taken as no handle (and kept as
// null), so the result of any of them can be owned as it comes.
struct KernelHandleTraits {
    using Type = HANDLE;
    static HANDLE Empty() { return nullptr; }
    static bool IsEmpty(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

}  // namespace win32
