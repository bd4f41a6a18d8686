#include "ChildProcess.h"

#include <windows.h>

#include <memory>

namespace child_process {

bool HasEnded(std::int64_t id) {
    if (id <= 0) {
        return true;
    }
    // The owner's handle keeps the id from being reused while the child is its to collect.
    const std::unique_ptr<void, decltype(&CloseHandle)> process(
        OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id)), &CloseHandle);
    if (process == nullptr) {
        return true;
    }
    return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace child_process
