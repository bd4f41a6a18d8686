/*
 * Sets an environment variable of this process for the object's lifetime, then restores the
 * earlier value or, if there was none, removes the variable.
 */
#include "testing/ScopedEnvironment.h"

#include <windows.h>

namespace testing_support {

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);  // characters, terminator included
    if (size > 0) {
        std::wstring old(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(name, old.data(), size);
        // A length not below size means the value did not fit, and the variable is then treated as
        // not set.
        had_ = length < size;
        if (had_) old_.assign(old, 0, length);
    }
    SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

}  // namespace testing_support
