#pragma once
#include "UniqueHandle.h"

namespace win32 {

// Creates the named mutex, initially owned, that keeps a program the only run of its name.
// Empty when this run must not go on: the mutex already exists, or no handle can be had at all,
// as when the name belongs to an object of another kind (an event, say), which gives
// ERROR_INVALID_HANDLE and would otherwise let every run through.
UniqueHandle TakeInstanceMutex(const wchar_t* name);

}  // namespace win32
