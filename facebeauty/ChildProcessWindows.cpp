#include "ChildProcess.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace child_process {

bool HasEnded(std::int64_t id) {
    if (id <= 0) {
        return true;
    }
    // The owner's handle keeps the id from being reused while the child is its to collect.
    const win32::UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id)));
    if (!process) {
        return true;
    }
    return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
}

}  // namespace child_process
