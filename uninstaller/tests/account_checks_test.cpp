/*
 * Checks the account helpers against the system's own answers: the console user against
 * GetUserNameW, unknown or empty names as no administrators, and group membership against the
 * shell's IsUserAnAdmin.
 */
#include "worker/AccountChecks.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AccountChecksTest, TheConsoleUserIsTheUserRunningHere) {
    wchar_t name[256];
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(name, &size));
    std::wstring consoleUser;
    ASSERT_TRUE(GetConsoleUserName(consoleUser));
    // Compared without case, as account names are.
    EXPECT_EQ(_wcsicmp(consoleUser.c_str(), name), 0);
}

TEST(AccountChecksTest, NamesTheAccountDatabaseDoesNotHoldAreNoAdministrators) {
    for (const wchar_t* name : {L"", L"no-such-account-7f3a"}) EXPECT_FALSE(IsAdminAccount(name)) << name;
}

// The shell's own answer to the same question, reached another way.
TEST(AccountChecksTest, MembershipOfTheAdministratorsGroupIsTheShellsAnswer) {
    EXPECT_EQ(IsUserInAdminGroup(), IsUserAnAdmin() != FALSE);
}

}  // namespace
