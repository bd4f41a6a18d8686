#pragma once
#include "KernelHandle.h"

namespace splash {

// Creates the named mutex, initially owned, that keeps a splash the only one of its name.
// Empty when this run must not play: the mutex already exists, or no handle can be had at all,
// as when the name belongs to an object of another kind (an event, say), which gives
// ERROR_INVALID_HANDLE and would otherwise let every run play.
KernelHandle TakeInstanceMutex(const wchar_t* name);

}  // namespace splash
