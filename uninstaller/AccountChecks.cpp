/*
 * Reports three facts about accounts, each false when a call fails. It gives the name of the user
 * at the active console session, whether a named local account has administrator privilege, and
 * whether the calling thread's token is in the built-in Administrators group.
 */
#include "AccountChecks.h"

#include "AccountApis.h"
#include "StringUtils.h"

#include <windows.h>

#include <cwchar>
#include <memory>

namespace {

struct WtsFreeDeleter {
    void operator()(wchar_t* buffer) const { WtsApi::Get().FreeMemory(buffer); }
};

}  // namespace

bool GetConsoleUserName(std::wstring& userName) {
    LPWSTR buffer = nullptr;
    DWORD bytes = 0;
    if (!WtsApi::Get().QuerySessionInformation(WTS_CURRENT_SERVER_HANDLE, WTSGetActiveConsoleSessionId(), WTSUserName,
                                               &buffer, &bytes)) {
        return false;
    }
    // Frees the WTS buffer on every return after this point, including when the name is empty.
    const std::unique_ptr<wchar_t, WtsFreeDeleter> owned(buffer);
    // The name ends at its terminator, but never beyond the bytes the call gave.
    const std::wstring name =
        owned ? std::wstring(owned.get(), wcsnlen(owned.get(), bytes / sizeof(wchar_t))) : std::wstring();
    userName = Utils::CopyWideString(name);
    return true;
}

bool IsAdminAccount(const wchar_t* userName) {
    // A null or empty name is rejected before any NetApi call.
    if (userName == nullptr || *userName == L'\0') return false;
    LPBYTE buffer = nullptr;
    // Level 1 is what fills the USER_INFO_1 record read next.
    if (NetApi::Get().UserGetInfo(nullptr, userName, 1, &buffer) != NERR_Success) return false;
    const bool admin = reinterpret_cast<const USER_INFO_1*>(buffer)->usri1_priv == USER_PRIV_ADMIN;
    NetApi::Get().BufferFree(buffer);
    return admin;
}

bool IsUserInAdminGroup() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // Builds the well-known Administrators group SID from the NT authority, the built-in domain
    // and the admins alias.
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                  0, 0, 0, &administrators)) {
        return false;
    }
    BOOL member = FALSE;
    // A null token checks the calling thread's effective token. A group present only for deny
    // counts as not a member.
    const BOOL checked = CheckTokenMembership(nullptr, administrators, &member);
    FreeSid(administrators);
    return checked && member;
}
