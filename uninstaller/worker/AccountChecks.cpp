/*
 * Answers the account questions for the uninstall command line: who the console user is, whether
 * that user has administrator privilege, and whether this process's token is in Administrators.
 * Every buffer an API hands back is owned by a unique_ptr whose deleter calls the matching free.
 */
#include "AccountChecks.h"

#include "AccountApis.h"
#include "StringUtils.h"

#include <windows.h>

#include <cwchar>
#include <memory>

namespace {

// Owners of what the account functions hand out, each freed the way its maker requires.
struct WtsFreeDeleter {
    void operator()(wchar_t* buffer) const { WtsApi::Get().FreeMemory(buffer); }
};
struct NetApiBufferDeleter {
    void operator()(BYTE* buffer) const { NetApi::Get().BufferFree(buffer); }
};
struct SidDeleter {
    void operator()(void* sid) const { FreeSid(sid); }
};

}  // namespace

bool GetConsoleUserName(std::wstring& userName) {
    LPWSTR buffer = nullptr;
    DWORD bytes = 0;
    if (!WtsApi::Get().QuerySessionInformation(WTS_CURRENT_SERVER_HANDLE, WTSGetActiveConsoleSessionId(), WTSUserName,
                                               &buffer, &bytes)) {
        return false;
    }
    // With bytes at 10, the name is scanned over at most 5 characters, so a missing terminator
    // cannot run past the buffer.
    const std::unique_ptr<wchar_t, WtsFreeDeleter> owned(buffer);
    // The name ends at its terminator, but never beyond the bytes the call gave.
    const std::wstring name =
        owned ? std::wstring(owned.get(), wcsnlen(owned.get(), bytes / sizeof(wchar_t))) : std::wstring();
    userName = Utils::CopyWideString(name);
    return true;
}

bool IsAdminAccount(const wchar_t* userName) {
    if (userName == nullptr || *userName == L'\0') return false;
    LPBYTE buffer = nullptr;
    const NET_API_STATUS status = NetApi::Get().UserGetInfo(nullptr, userName, 1, &buffer);
    const std::unique_ptr<BYTE, NetApiBufferDeleter> owned(buffer);
    // The buffer is owned before the status is checked, so whatever the call left in it is freed
    // even when the status reports failure.
    if (status != NERR_Success || !owned) return false;
    return reinterpret_cast<const USER_INFO_1*>(owned.get())->usri1_priv == USER_PRIV_ADMIN;
}

bool IsUserInAdminGroup() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                  0, 0, 0, &sid)) {
        return false;
    }
    const std::unique_ptr<void, SidDeleter> administrators(sid);
    BOOL member = FALSE;
    // A failed CheckTokenMembership counts as not a member; the null token means the calling
    // thread's token, or the process's when the thread is not impersonating.
    return CheckTokenMembership(nullptr, administrators.get(), &member) && member;
}
