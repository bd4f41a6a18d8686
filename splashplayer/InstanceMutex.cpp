/*
 * Takes the named mutex and reads CreateMutexW's error before anything else can change it.
 */
#include "InstanceMutex.h"

namespace splash {

KernelHandle TakeInstanceMutex(const wchar_t* name) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
    const DWORD error = GetLastError();
    KernelHandle owner(mutex);
    if (!owner || error == ERROR_ALREADY_EXISTS) return {};
    return owner;
}

}  // namespace splash
