#include "WorkFolderSecurity.h"

#include "win32/UniqueHandle.h"

namespace {

// What the user may do in the work folder: list, read and run; never write, add, delete or change
// the rights.
constexpr DWORD kUserRights = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
// Every entry reaches the copies made in the folder.
constexpr BYTE kInheritance = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

// The token's user: the account that runs the program, elevated or not.
std::vector<BYTE> CurrentUserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    const win32::UniqueHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    if (!IsValidSid(sid)) return {};
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    DWORD size = SECURITY_MAX_SID_SIZE;
    std::vector<BYTE> sid(size);
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

}  // namespace

WorkFolderSecurity::WorkFolderSecurity()
    : m_user(CurrentUserSid()),
      m_administrators(WellKnownSid(WinBuiltinAdministratorsSid)),
      m_system(WellKnownSid(WinLocalSystemSid)),
      // OWNER RIGHTS replaces what an owner may always do (read and change the rights): a copy
      // owned by the user would otherwise let the user grant itself write access.
      m_ownerRights(WellKnownSid(WinCreatorOwnerRightsSid)) {
    m_valid = Build();
}

bool WorkFolderSecurity::Build() {
    if (m_user.empty() || m_administrators.empty() || m_system.empty() || m_ownerRights.empty()) return false;
    struct Entry {
        PSID sid;
        DWORD rights;
    };
    const Entry entries[] = {{m_administrators.data(), FILE_ALL_ACCESS},
                             {m_system.data(), FILE_ALL_ACCESS},
                             {m_user.data(), kUserRights},
                             {m_ownerRights.data(), kUserRights}};
    DWORD size = sizeof(ACL);
    for (const Entry& entry : entries) size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(entry.sid);
    m_acl.assign(size, 0);
    PACL acl = reinterpret_cast<PACL>(m_acl.data());
    if (!InitializeAcl(acl, size, ACL_REVISION)) return false;
    for (const Entry& entry : entries) {
        if (!AddAccessAllowedAceEx(acl, ACL_REVISION, kInheritance, entry.rights, entry.sid)) return false;
    }
    // Protected: the temporary folder's entries, which give the user full control, never flow in.
    if (!InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        return false;
    }
    m_attributes.nLength = sizeof(m_attributes);
    m_attributes.lpSecurityDescriptor = &m_descriptor;
    m_attributes.bInheritHandle = FALSE;
    return true;
}
