#pragma once
#include <windows.h>

#include "win32/UniqueResource.h"

namespace Utils {

// Sole owner of a DLL loaded from the system folder and nowhere else: not from the program's own
// folder, the current directory or PATH, where a user-level program may have planted a DLL of
// the same name. Its own imports are resolved from the system folder as well. Freed once.
class SystemLibrary {
public:
    SystemLibrary() = default;
    // `fileName` is a bare file name such as L"netapi32.dll"; a name with a path loads nothing.
    explicit SystemLibrary(const wchar_t* fileName);

    HMODULE Get() const { return m_module.Get(); }
    bool Loaded() const { return m_module.Valid(); }
    void Reset() { m_module.Reset(); }

    // The export `name` as a function of type Fn; nullptr when the library or the export is missing.
    template <class Fn>
    Fn Find(const char* name) const {
        if (!Loaded()) return nullptr;
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(Get(), name)));
    }

private:
    struct ModuleTraits {
        using Type = HMODULE;
        static HMODULE Empty() { return nullptr; }
        static bool IsEmpty(HMODULE module) { return module == nullptr; }
        static void Close(HMODULE module) { FreeLibrary(module); }
    };
    win32::UniqueResource<ModuleTraits> m_module;
};

}  // namespace Utils
