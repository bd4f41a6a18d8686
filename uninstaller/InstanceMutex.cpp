#include "InstanceMutex.h"

namespace {

constexpr wchar_t kNamePrefix[] = L"D1A547DB89C0BC61_";

}  // namespace

std::wstring InstanceMutex::ObjectName() const { return kNamePrefix + m_name; }

void InstanceMutex::TryLock() {
    if (m_handle.Valid()) return;
    Utils::UniqueHandle created(CreateMutexW(nullptr, TRUE, ObjectName().c_str()));
    // Another run's mutex: this handle does not own it and is closed at once.
    if (created.Valid() && GetLastError() != ERROR_ALREADY_EXISTS) m_handle = std::move(created);
}

void InstanceMutex::Release() {
    if (!m_handle.Valid()) return;
    ReleaseMutex(m_handle.Get());
    m_handle.Reset();
}
