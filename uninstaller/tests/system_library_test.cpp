// DLLs the program loads at run time come from the system folder and nowhere else; a DLL or
// function that cannot be had fails the call it stands for.
#include "SystemLibrary.h"
#include "testing/PeerPath.h"
#include "testing/TempFolder.h"
#include "worker/AccountApis.h"
#include "worker/AccountChecks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace testing_support;

namespace {

// GetModuleFileNameW returns the full buffer size when it truncates, so a cut-off path yields an
// empty string instead of a wrong one. A failure returns 0, which also gives an empty string.
std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH * 2);
    return std::wstring(path, length < MAX_PATH * 2 ? length : 0);
}

// GetSystemDirectoryW returns the size it would need when the buffer is too small, and 0 on
// failure. Both cases give an empty folder, which InFolder never matches, so a failed lookup fails
// the test instead of passing it.
std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH * 2] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH * 2);
    return std::wstring(folder, length < MAX_PATH * 2 ? length : 0);
}

// The path must start with the folder, compared without regard to case, and continue with a
// backslash. For example, "C:\Windows\System32x\a.dll" does not count as inside
// "C:\Windows\System32".
bool InFolder(const std::wstring& path, const std::wstring& folder) {
    return !folder.empty() && path.size() > folder.size() && path[folder.size()] == L'\\' &&
           _wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

// Sets the current directory for one test.
class ScopedCurrentDirectory {
public:
    // If the old directory cannot be read whole, old_ stays empty and the destructor leaves the
    // current directory as it finds it. The result of SetCurrentDirectoryW is not checked.
    explicit ScopedCurrentDirectory(const std::wstring& folder) {
        wchar_t old[MAX_PATH * 2] = {};
        const DWORD length = GetCurrentDirectoryW(MAX_PATH * 2, old);
        old_.assign(old, length < MAX_PATH * 2 ? length : 0);
        SetCurrentDirectoryW(folder.c_str());
    }
    ~ScopedCurrentDirectory() {
        if (!old_.empty()) SetCurrentDirectoryW(old_.c_str());
    }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::wstring old_;
};

// The DLL is asked for by bare name. The path of the module it resolves to must lie in the system
// folder, and Find gives null for an export the DLL lacks.
TEST(SystemLibraryTest, LoadsFromTheSystemFolderAndFindsExports) {
    const Utils::SystemLibrary library(L"wtsapi32.dll");
    ASSERT_TRUE(library.Loaded());
    EXPECT_TRUE(InFolder(ModulePath(library.Get()), SystemFolder())) << ModulePath(library.Get());
    EXPECT_NE(library.Find<void(WINAPI*)(PVOID)>("WTSFreeMemory"), nullptr);
    EXPECT_EQ(library.Find<void(WINAPI*)(PVOID)>("NoSuchExport"), nullptr);
}

// After the move, the source holds no module and Find on it gives null, while the target holds the
// very HMODULE the source had.
TEST(SystemLibraryTest, MovingHandsTheModuleOn) {
    Utils::SystemLibrary first(L"wtsapi32.dll");
    const HMODULE module = first.Get();
    Utils::SystemLibrary second(std::move(first));
    EXPECT_FALSE(first.Loaded());
    EXPECT_EQ(second.Get(), module);
    EXPECT_EQ(first.Find<void(WINAPI*)(PVOID)>("WTSFreeMemory"), nullptr);
}

// A DLL outside the system folder is not loaded, wherever it lies and however it is named.
struct PlantedCase {
    // Printed by PrintTo and used as the test's name.
    const char* name;
    const wchar_t* fileName;  // what the library is asked for
    const wchar_t* plantAs;   // copy of the planted DLL in the current directory; nullptr: none
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.name; }

class SystemLibraryPlantedTest : public ::testing::TestWithParam<PlantedCase> {};

// The planted DLL must exist beside the test program, or the test stops. After the load attempt,
// neither planted name may be loaded in this process and no marker file may have appeared in the
// current folder.
TEST_P(SystemLibraryPlantedTest, IsNotLoaded) {
    const PlantedCase& c = GetParam();
    const std::wstring planted = PeerPath(L"clearvo_planted.dll");
    ASSERT_NE(GetFileAttributesW(planted.c_str()), INVALID_FILE_ATTRIBUTES) << "the DLL beside the test program";
    TempFolder current;
    if (c.plantAs != nullptr) {
        ASSERT_TRUE(CopyFileW(planted.c_str(), (current / c.plantAs).c_str(), FALSE));
    }
    // Declared after the TempFolder, so it is destroyed first: the old directory comes back before
    // the temporary folder is removed, which Windows would refuse while that folder is current.
    const ScopedCurrentDirectory inCurrent(current.Path());
    // A null fileName means the library is asked for by the planted DLL's full path (the
    // ByFullPath case).
    const std::wstring fileName = c.fileName != nullptr ? c.fileName : planted;

    const Utils::SystemLibrary library(fileName.c_str());
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Find<void(WINAPI*)(PVOID)>("WTSFreeMemory"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"clearvo_planted.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"clearvo_planted_here.dll"), nullptr);
    EXPECT_FALSE(FileExists(current / L"clearvo_planted_here.dll.loaded"));
}

// Missing and EmptyName check that a name no system DLL has also just comes out as not loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLibraryPlantedTest,
    ::testing::Values(PlantedCase{"BesideTheProgram", L"clearvo_planted.dll", nullptr},
                      PlantedCase{"InTheCurrentDirectory", L"clearvo_planted_here.dll", L"clearvo_planted_here.dll"},
                      PlantedCase{"ByRelativePath", L".\\clearvo_planted_here.dll", L"clearvo_planted_here.dll"},
                      PlantedCase{"ByFullPath", nullptr, nullptr},
                      PlantedCase{"Missing", L"clearvo-no-such-library.dll", nullptr},
                      PlantedCase{"EmptyName", L"", nullptr}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// Without its DLL or its functions each call fails as the system's call fails.
class AccountApisMissingTest : public ::testing::TestWithParam<const wchar_t*> {};

// The outputs are preset to null and 7, and the last error to success. This shows the failed call
// leaves both outputs alone and sets ERROR_PROC_NOT_FOUND itself. The free calls must do nothing
// harmful when their function is absent.
TEST_P(AccountApisMissingTest, CallsFailAsTheSystemsDo) {
    const WtsApi wts(GetParam());
    LPWSTR text = nullptr;
    DWORD bytes = 7;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(wts.QuerySessionInformation(WTS_CURRENT_SERVER_HANDLE, WTSGetActiveConsoleSessionId(), WTSUserName,
                                             &text, &bytes));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(bytes, 7u);
    wts.FreeMemory(nullptr);

    const NetApi net(GetParam());
    LPBYTE buffer = nullptr;
    EXPECT_EQ(net.UserGetInfo(nullptr, L"nobody", 1, &buffer), static_cast<NET_API_STATUS>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(buffer, nullptr);
    net.BufferFree(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountApisMissingTest,
                         ::testing::Values(L"clearvo-no-such-library.dll", L"kernel32.dll"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             // Index 0 is the missing DLL, and index 1 is kernel32, which loads
                             // but has none of these functions.
                             return std::string(info.index == 0 ? "MissingLibrary" : "LibraryWithoutTheFunctions");
                         });

// The console-user and admin checks load wtsapi32 and netapi32, so both must be loaded afterwards
// and come from the system folder. The result of IsAdminAccount is not used; only its loading of
// the DLLs is checked.
TEST(AccountApisTest, TheAccountChecksUseTheSystemFoldersDlls) {
    std::wstring consoleUser;
    ASSERT_TRUE(GetConsoleUserName(consoleUser));
    IsAdminAccount(consoleUser.c_str());
    for (const wchar_t* name : {L"wtsapi32.dll", L"netapi32.dll"}) {
        const HMODULE module = GetModuleHandleW(name);
        ASSERT_NE(module, nullptr) << name;
        EXPECT_TRUE(InFolder(ModulePath(module), SystemFolder())) << ModulePath(module);
    }
}

}  // namespace
