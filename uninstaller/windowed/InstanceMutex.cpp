/*
 * Builds the lock's kernel name from a fixed prefix and the given name, then takes or releases the
 * mutex under that name.
 */
#include "InstanceMutex.h"

#include "win32/InstanceMutex.h"

namespace {

constexpr wchar_t kNamePrefix[] = L"D1A547DB89C0BC61_";

}  // namespace

std::wstring InstanceMutex::ObjectName() const { return kNamePrefix + m_name; }

void InstanceMutex::TryLock() {
    // A held lock is kept as it is, not taken a second time.
    if (m_handle.Valid()) return;
    m_handle = win32::TakeInstanceMutex(ObjectName().c_str());
}

void InstanceMutex::Release() {
    if (!m_handle.Valid()) return;
    ReleaseMutex(m_handle.Get());
    m_handle.Reset();
}
