#pragma once
#include <string>

namespace testing_support {

// Sets an environment variable for this test process and the programs it starts; puts back the
// earlier value, or removes the variable, on destruction.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name_;
    bool had_ = false;
    std::wstring old_;
};

}  // namespace testing_support
