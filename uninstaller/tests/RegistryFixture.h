#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

namespace clearvo_test {

// Creates each key path (with its parents) under HKEY_CURRENT_USER; true when all were made.
bool CreateKeys(const std::wstring& base, std::initializer_list<std::wstring> relativePaths);
bool KeyExists(const std::wstring& path);
// Creates a registry link at `linkPath` that leads to `targetPath`, both under
// HKEY_CURRENT_USER; true when it was made.
bool CreateLink(const std::wstring& linkPath, const std::wstring& targetPath);
// Removes a tree whatever its subkeys' security says; for clean-up only.
void DeleteTree(const std::wstring& path);

// A key of the test's own under HKEY_CURRENT_USER, removed with everything below it on
// destruction.
class TestKey {
public:
    TestKey();
    ~TestKey();
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

private:
    std::wstring path_;
};

}  // namespace clearvo_test
