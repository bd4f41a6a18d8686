#include "RegOperator.h"

#include "DebugLog.h"

#include <strsafe.h>

#include <cwchar>

namespace Utils {

namespace {

// Owns an open registry key for the length of one walk step.
class ScopedKey {
public:
    explicit ScopedKey(HKEY key) : m_key(key) {}
    ~ScopedKey() { Close(); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    HKEY Get() const { return m_key; }
    void Close() {
        if (m_key != nullptr) RegCloseKey(m_key);
        m_key = nullptr;
    }

private:
    HKEY m_key;
};

constexpr DWORD kSubkeyNameCapacity = MAX_PATH;

// The source lines that the walk's log lines bear, fixed whatever this file's layout.
constexpr int kKeyNotFoundLogLine = 95;
constexpr int kOpenFailedLogLine = 99;

enum class LinkRemoval { kNotALink, kRemoved, kFailed };

// A registry link is opened and deleted by name as the key it leads to, which may lie outside
// the tree; so a link is taken as itself and deleted as a link, never followed.
LinkRemoval RemoveIfLink(HKEY root, const wchar_t* keyPath) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, keyPath, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | DELETE, &opened) != ERROR_SUCCESS) {
        return LinkRemoval::kNotALink;
    }
    ScopedKey key(opened);
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key.Get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS ||
        type != REG_LINK) {
        return LinkRemoval::kNotALink;
    }
    // Only the native call deletes the key that a handle names; the registry calls take names.
    using DeleteKeyFunction = LONG(NTAPI*)(HANDLE);
    const auto deleteKey = reinterpret_cast<DeleteKeyFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    return deleteKey != nullptr && deleteKey(key.Get()) == 0 ? LinkRemoval::kRemoved : LinkRemoval::kFailed;
}

}  // namespace

bool RegOperator::RegDelnodeRecurse(HKEY root, wchar_t* keyPath) {
    switch (RemoveIfLink(root, keyPath)) {
    case LinkRemoval::kRemoved: return true;
    case LinkRemoval::kFailed: return false;
    case LinkRemoval::kNotALink: break;
    }
    // A key without subkeys goes at once.
    if (RegDeleteKeyW(root, keyPath) == ERROR_SUCCESS) return true;

    HKEY opened = nullptr;
    const LONG openResult = RegOpenKeyExW(root, keyPath, 0, KEY_READ, &opened);
    if (openResult != ERROR_SUCCESS) {
        if (openResult == ERROR_FILE_NOT_FOUND) {
            CLEARVO_LOG(L"Utils::RegOperator::RegDelnodeRecurse", kKeyNotFoundLogLine, L"Key not found\r\n");
            return true;
        }
        CLEARVO_LOG(L"Utils::RegOperator::RegDelnodeRecurse", kOpenFailedLogLine, L"Error opening key.\r\n");
        return false;
    }
    ScopedKey key(opened);

    size_t length = 0;
    if (FAILED(StringCchLengthW(keyPath, kKeyPathCapacity, &length))) return false;
    if (length == 0 || keyPath[length - 1] != L'\\') {
        if (length + 1 >= kKeyPathCapacity) return false;
        keyPath[length++] = L'\\';
        keyPath[length] = L'\0';
    }
    const size_t childStart = length;

    // Always index 0: each deleted subkey moves the next one to the front.
    for (;;) {
        wchar_t name[kSubkeyNameCapacity];
        DWORD nameLength = kSubkeyNameCapacity;
        if (RegEnumKeyExW(key.Get(), 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // The name is as long as the call says. One that holds a NUL (the native calls allow it)
        // would be read shorter, and a cut path would name another (likely missing) key and loop
        // on this one for ever.
        if (nameLength >= kSubkeyNameCapacity || wmemchr(name, L'\0', nameLength) != nullptr) break;
        keyPath[childStart] = L'\0';
        if (FAILED(StringCchCatNW(keyPath, kKeyPathCapacity, name, nameLength))) break;
        if (!RegDelnodeRecurse(root, keyPath)) break;
    }

    keyPath[childStart - 1] = L'\0';
    key.Close();
    return RegDeleteKeyW(root, keyPath) == ERROR_SUCCESS;
}

}  // namespace Utils
