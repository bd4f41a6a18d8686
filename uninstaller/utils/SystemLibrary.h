#pragma once
#include <windows.h>

#include <utility>

namespace Utils {

// Sole owner of a DLL loaded from the system folder and nowhere else: not from the program's own
// folder, the current directory or PATH, where a user-level program may have planted a DLL of
// the same name. Its own imports are resolved from the system folder as well. Freed once.
class SystemLibrary {
public:
    SystemLibrary() = default;
    // `fileName` is a bare file name such as L"netapi32.dll"; a name with a path loads nothing.
    explicit SystemLibrary(const wchar_t* fileName);
    ~SystemLibrary() { Reset(); }
    SystemLibrary(SystemLibrary&& other) noexcept : m_module(std::exchange(other.m_module, nullptr)) {}
    SystemLibrary& operator=(SystemLibrary&& other) noexcept {
        if (this != &other) {
            Reset();
            m_module = std::exchange(other.m_module, nullptr);
        }
        return *this;
    }
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    HMODULE Get() const { return m_module; }
    bool Loaded() const { return m_module != nullptr; }
    void Reset() {
        if (m_module != nullptr) FreeLibrary(m_module);
        m_module = nullptr;
    }

    // The export `name` as a function of type Fn; nullptr when the library or the export is missing.
    template <class Fn>
    Fn Find(const char* name) const {
        if (m_module == nullptr) return nullptr;
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, name)));
    }

private:
    HMODULE m_module = nullptr;
};

}  // namespace Utils
