#pragma once
#include <string>

// The console session's user name; false, with the name left empty, when it cannot be had.
bool GetConsoleUserName(std::wstring& userName);
// Whether the local account database holds the user with administrator privilege.
bool IsAdminAccount(const wchar_t* userName);
// Whether this process's token is a member of the built-in Administrators group.
bool IsUserInAdminGroup();
