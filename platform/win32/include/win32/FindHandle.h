#pragma once
#include <windows.h>

#include "UniqueHandle.h"

namespace win32 {

// A search of FindFirstFileW and its kin, closed with FindClose. It fails as a kernel handle
// does; empty, it holds INVALID_HANDLE_VALUE, the value the search calls give for none.
struct FindHandleTraits : KernelHandleTraits {
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE search) { FindClose(search); }
};
using FindHandle = UniqueResource<FindHandleTraits>;

}  // namespace win32
