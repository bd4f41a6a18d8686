/*
 * Registry helpers for the tests, all under HKEY_CURRENT_USER: making and probing keys, making a
 * volatile symbolic link whose target is spelled as a kernel path into the current user's hive,
 * and removing trees even after a test locked a key. TestKey names a key of its own per process
 * and instance, clears leftovers of that name when built, and removes the tree and the shared
 * parent when destroyed.
 */
#include "RegistryFixture.h"

#include "win32/UniqueHandle.h"

#include <sddl.h>

#include <atomic>
#include <vector>

namespace clearvo_test {

bool CreateKeys(const std::wstring& base, std::initializer_list<std::wstring> relativePaths) {
    for (const std::wstring& relative : relativePaths) {
        HKEY key = nullptr;
        // An empty relative path makes `base` itself, as in {L"", L"Settings"}.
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

namespace {

// The current user's SID as text: HKEY_CURRENT_USER's name under \Registry\User.
std::wstring UserSid() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const win32::UniqueHandle token(opened);
    // One try with 512 bytes: if GetTokenInformation fails, for lack of room or any other cause,
    // the text stays empty and CreateLink gives false.
    std::vector<BYTE> buffer(512);
    DWORD size = 0;
    std::wstring text;
    if (GetTokenInformation(token.Get(), TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size)) {
        wchar_t* sid = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            text = sid;
            LocalFree(sid);
        }
    }
    return text;
}

}  // namespace

bool CreateLink(const std::wstring& linkPath, const std::wstring& targetPath) {
    const std::wstring sid = UserSid();
    if (sid.empty()) return false;
    HKEY link = nullptr;
    // REG_OPTION_CREATE_LINK makes the new key the link itself; REG_OPTION_VOLATILE keeps it out
    // of the hive on disk.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, linkPath.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The link's target is a kernel path, stored without a terminator.
    const std::wstring target = L"\\Registry\\User\\" + sid + L"\\" + targetPath;
    const LONG result = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                                       reinterpret_cast<const BYTE*>(target.data()),
                                       static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    RegCloseKey(link);
    return result == ERROR_SUCCESS;
}

void DeleteTree(const std::wstring& path) {
    // Give every key back its default security first, so a test's locked key goes too.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | WRITE_DAC, &key) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR open{};
        InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
        // A present but null DACL grants every access, so the enumeration and deletes below reach
        // a key a test denied.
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
        // Names are gathered before any child is touched, so the enumeration never runs while its
        // subkeys disappear; each child gets its DACL reset in its own call.
        for (const std::wstring& child : children) DeleteTree(path + L"\\" + child);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

TestKey::TestKey() {
    static std::atomic<int> counter{0};
    // Process id and counter keep keys apart across parallel test processes and between fixtures
    // of one process; e.g. process 4120's third key ends in "_2" after "4120".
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
