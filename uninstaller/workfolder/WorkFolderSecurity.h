#pragma once
#include <windows.h>

#include <vector>

// The rights of the elevated program's work folder and, through inheritance, of the copies in it:
// full control for Administrators and SYSTEM, read and execute for the user who runs the program
// (and for whoever owns a file there, so ownership gives no way to rewrite the rights), nothing
// inherited from the temporary folder above, which every program of the user can write.
class WorkFolderSecurity {
public:
    WorkFolderSecurity();
    WorkFolderSecurity(const WorkFolderSecurity&) = delete;
    WorkFolderSecurity& operator=(const WorkFolderSecurity&) = delete;

    // False when the user's identity or the descriptor could not be had.
    bool Valid() const { return m_valid; }
    // For the folder's create call; null when not Valid.
    SECURITY_ATTRIBUTES* Attributes() { return m_valid ? &m_attributes : nullptr; }

private:
    bool Build();

    std::vector<BYTE> m_user;
    std::vector<BYTE> m_administrators;
    std::vector<BYTE> m_system;
    std::vector<BYTE> m_ownerRights;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_valid = false;
};
