#pragma once
#include <windows.h>

#include <string>

#include "Unit_RDVEInterface.h"

namespace slidekernel_test {

// The engine DLL of this build, loaded from dist/ and bound by its exported (undecorated)
// names, as a program that imports it would be.
class EngineLibrary {
public:
    EngineLibrary();
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    FARPROC Find(const char* name) const { return module_ ? GetProcAddress(module_, name) : nullptr; }

#define SLIDEKERNEL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "EngineFunctions.inc"
#undef SLIDEKERNEL_FUNCTION

private:
    HMODULE module_ = nullptr;
};

// Sets an environment variable of this process for the guard's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name_;
};

}  // namespace slidekernel_test
