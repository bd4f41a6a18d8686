#include "win32/InstanceMutex.h"

namespace win32 {

UniqueHandle TakeInstanceMutex(const wchar_t* name) {
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, name));
    // Another run's mutex: this handle does not own it and is closed at once.
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return {};
    return mutex;
}

}  // namespace win32
