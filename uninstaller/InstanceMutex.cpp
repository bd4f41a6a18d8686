#include "InstanceMutex.h"

namespace {

constexpr wchar_t kNamePrefix[] = L"D1A547DB89C0BC61_";

}  // namespace

std::wstring InstanceMutex::ObjectName() const { return kNamePrefix + name; }

void InstanceMutex::TryLock() {
    if (handle != nullptr) return;
    handle = CreateMutexW(nullptr, TRUE, ObjectName().c_str());
    if (handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

void InstanceMutex::Release() {
    if (handle == nullptr) return;
    ReleaseMutex(handle);
    CloseHandle(handle);
    handle = nullptr;
}
