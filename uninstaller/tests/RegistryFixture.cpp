#include "RegistryFixture.h"

#include <atomic>
#include <vector>

namespace clearvo_test {

bool CreateKeys(const std::wstring& base, std::initializer_list<std::wstring> relativePaths) {
    for (const std::wstring& relative : relativePaths) {
        HKEY key = nullptr;
        const std::wstring path = relative.empty() ? base : base + L"\\" + relative;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
    }
    return true;
}

bool KeyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void DeleteTree(const std::wstring& path) {
    // Give every key back its default security first, so a test's locked key goes too.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | WRITE_DAC, &key) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR open{};
        InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);
        RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &open);
        std::vector<std::wstring> children;
        wchar_t name[MAX_PATH];
        for (DWORD index = 0;; ++index) {
            DWORD length = MAX_PATH;
            if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            children.push_back(name);
        }
        RegCloseKey(key);
        for (const std::wstring& child : children) DeleteTree(path + L"\\" + child);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

TestKey::TestKey() {
    static std::atomic<int> counter{0};
    path_ = L"Software\\LumetraTests\\Clearvo" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(counter++);
    DeleteTree(path_);
}

TestKey::~TestKey() {
    DeleteTree(path_);
    // The shared parent goes once no test key is left in it.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\LumetraTests");
}

}  // namespace clearvo_test
