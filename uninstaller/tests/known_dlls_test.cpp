// Clearvo.exe runs elevated from a folder its user can write to, so a DLL planted there must never
// be loaded: the program imports only KnownDLLs, which the system maps from its own folder
// whatever lies beside the program, and loads every other DLL from the system folder itself.
#include "SkinSpots.h"
#include "testing/ChildRun.h"
#include "testing/PeImports.h"
#include "testing/PeerPath.h"
#include "testing/ProcessWindows.h"
#include "testing/TempFolder.h"
#include "testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

using namespace testing_support;
using clearvo_test::kUninstallButton;

namespace {

// The KnownDLLs, as HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs holds them on
// Windows 10 and Windows 11 (the entries for the WOW64 layer and the emulators, which no program
// imports, left out). gdiplus, shcore, combase and coml2 are not on Windows 7's list.
const char* const kKnownDlls[] = {
    "advapi32.dll", "clbcatq.dll", "combase.dll",  "comdlg32.dll", "coml2.dll",   "difxapi.dll", "gdi32.dll",
    "gdiplus.dll",  "imagehlp.dll", "imm32.dll",   "kernel32.dll", "msctf.dll",   "msvcrt.dll",  "normaliz.dll",
    "nsi.dll",      "ole32.dll",    "oleaut32.dll", "psapi.dll",   "rpcrt4.dll",  "sechost.dll", "setupapi.dll",
    "shcore.dll",   "shell32.dll",  "shlwapi.dll", "user32.dll",   "wldap32.dll", "ws2_32.dll"};

bool IsKnownDll(const std::string& name) {
    return std::any_of(std::begin(kKnownDlls), std::end(kKnownDlls),
                       [&](const char* known) { return _stricmp(known, name.c_str()) == 0; });
}

std::vector<std::string> OutsideTheList(const std::vector<std::string>& names) {
    std::vector<std::string> outside;
    std::copy_if(names.begin(), names.end(), std::back_inserter(outside),
                 [](const std::string& name) { return !IsKnownDll(name); });
    return outside;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

TEST(KnownDllsTest, TheProgramImportsOnlyKnownDlls) {
    PeImports imports;
    std::string error;
    ASSERT_TRUE(ReadPeImports(DistPath(L"Clearvo.exe"), imports, error)) << error;
    ASSERT_TRUE(std::any_of(imports.loadTime.begin(), imports.loadTime.end(),
                            [](const std::string& name) { return _stricmp(name.c_str(), "kernel32.dll") == 0; }))
        << "the import directory was read: " << Joined(imports.loadTime);
    EXPECT_EQ(Joined(OutsideTheList(imports.loadTime)), "") << "imported at load time";
    EXPECT_EQ(Joined(OutsideTheList(imports.delayLoaded)), "") << "delay-loaded";
}

// Cut or bent copies of the program are refused, not read past their end.
TEST(KnownDllsTest, TheImportReaderRefusesBrokenFiles) {
    const std::string program = ReadFileBytes(DistPath(L"Clearvo.exe"));
    ASSERT_GT(program.size(), 0x400u);
    std::string farHeader = program;
    farHeader[0x3C] = '\xF0';
    farHeader[0x3F] = '\x7F';
    for (const std::string& file : {program.substr(0, 0x40), program.substr(0, 0x200), farHeader, std::string()}) {
        PeImports imports;
        std::string error;
        EXPECT_FALSE(ParsePeImports(file, imports, error)) << file.size();
        EXPECT_FALSE(error.empty());
    }
}

// The names of DLLs the program used to take from outside the KnownDLLs.
const wchar_t* const kPlantedNames[] = {L"msimg32", L"netapi32", L"wtsapi32"};
constexpr DWORD kTimeoutMs = 60000;

// Tells Wine to prefer a DLL of those names found beside a program of this file name, as Windows
// does for names outside the KnownDLLs (Wine's own DLLs otherwise win). Wine takes the setting
// from its registry when a program starts; a program of another name is not touched.
class ScopedNativeFirst {
public:
    explicit ScopedNativeFirst(const std::wstring& programName)
        : key_(L"Software\\Wine\\AppDefaults\\" + programName) {
        HKEY overrides = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &overrides, nullptr) != ERROR_SUCCESS) {
            return;
        }
        static const wchar_t kOrder[] = L"native,builtin";
        set_ = true;
        for (const wchar_t* name : kPlantedNames) {
            set_ = set_ && RegSetValueExW(overrides, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder),
                                          sizeof(kOrder)) == ERROR_SUCCESS;
        }
        RegCloseKey(overrides);
    }
    ~ScopedNativeFirst() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
    ScopedNativeFirst(const ScopedNativeFirst&) = delete;
    ScopedNativeFirst& operator=(const ScopedNativeFirst&) = delete;

    bool Set() const { return set_; }

private:
    std::wstring key_;
    bool set_ = false;
};

// The markers the planted DLLs left in a folder, in lower case (the loader may spell a DLL's name
// as the program's import does).
std::string Markers(const std::wstring& folder) {
    std::string markers;
    for (const std::wstring& name : FileNames(folder)) {
        if (name.size() <= 7 || name.compare(name.size() - 7, 7, L".loaded") != 0) continue;
        markers += markers.empty() ? "" : ", ";
        for (wchar_t c : name) markers += static_cast<char>(std::towlower(c));
    }
    return markers;
}

// The run's visible top-level windows by class and title, for a failure message.
std::wstring RunWindows(DWORD processId) {
    std::wstring text;
    for (HWND window : TopLevelWindowsOf(processId)) {
        wchar_t className[256] = {};
        GetClassNameW(window, className, 256);
        text += (text.empty() ? L"" : L", ") + std::wstring(className) + L" '" + WindowText(window) + L"'";
    }
    return text.empty() ? L"none" : text;
}

// A folder holding a program under `programName` with the planted DLLs beside it.
void Plant(const std::wstring& folder, const std::wstring& program, const std::wstring& programName) {
    const std::wstring planted = PeerPath(L"clearvo_planted.dll");
    for (const wchar_t* name : kPlantedNames) {
        ASSERT_TRUE(CopyFileW(planted.c_str(), (folder + L"\\" + name + L".dll").c_str(), FALSE));
    }
    ASSERT_TRUE(CopyFileW(program.c_str(), (folder + L"\\" + programName).c_str(), FALSE));
}

// The elevated copy in a folder its user can write to, with DLLs of the names it once imported
// beside it and in its current directory: through a whole windowed run, up to the start of the
// worker (after the account checks), none of them is loaded.
TEST(KnownDllsTest, DllsPlantedBesideTheCopyAreNotLoaded) {
    // One name for this run's copies, so the setting reaches no other program.
    const std::wstring programName = L"lumetra_un_asa_" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    const ScopedNativeFirst nativeFirst(programName);
    ASSERT_TRUE(nativeFirst.Set());

    // The setup does get the planted DLLs loaded into a program that imports them.
    TempFolder control;
    Plant(control.Path(), PeerPath(L"clearvo_planted_host.exe"), programName);
    ChildRun host(QuoteArgument(control / programName), control.Path());
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(host.Wait(kTimeoutMs));
    ASSERT_EQ(Markers(control.Path()), "msimg32.dll.loaded, netapi32.dll.loaded, wtsapi32.dll.loaded");

    TempFolder work;
    Plant(work.Path(), DistPath(L"Clearvo.exe"), programName);
    ASSERT_TRUE(CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), (work / L"lumetra_clearvo_worker.exe").c_str(),
                          FALSE));
    ASSERT_TRUE(WriteFileBytes(work / L"script.txt", "out Error=planted\\n\n"));
    ChildRun run(QuoteArgument(work / programName) + L" " + QuoteArgument(L"-instdir=" + work.Path()), work.Path());
    ASSERT_TRUE(run.Started());
    const HWND window = WaitForWindowOf(run.ProcessId(), L"mainWnd", kTimeoutMs);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return CentredInWorkArea(window); }, kTimeoutMs)) << "settled where the run puts it";
    // The worker writes its command line as it starts: the account checks have run.
    const std::wstring workerCommandLine = work / L"commandline.txt";
    ASSERT_TRUE(ClickUntil(window, kUninstallButton, [&] { return FileExists(workerCommandLine); }, kTimeoutMs))
        << "a click there reaches " << DescribeWindowAt(window, kUninstallButton) << "; the run's windows: "
        << RunWindows(run.ProcessId()) << (run.Wait(0) ? "; the run has ended" : "");
    // The worker's error box.
    const HWND box = WaitForWindowOf(run.ProcessId(), L"MessageBox1Wnd", kTimeoutMs);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(ReadFileBytes(workerCommandLine).find("-adminact="), std::string::npos);
    PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.Wait(kTimeoutMs));
    EXPECT_EQ(run.ExitCode(), 0u);

    EXPECT_EQ(Markers(work.Path()), "") << "planted DLLs were loaded";
}

}  // namespace
