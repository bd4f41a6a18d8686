#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "testing/TempFolder.h"
#include "windowkit/PaintManagerUI.h"

namespace {

// A module in a folder whose path is longer than the 260 characters of a plain path buffer
// still finds its skin folder: the instance folder is the whole folder, not a cut of it.
TEST(InstancePathTest, AModuleInADeepFolderGetsItsWholeFolder) {
    testing_support::TempFolder root;
    const std::wstring outer = root / std::wstring(200, L'a');
    const std::wstring folder = outer + L"\\" + std::wstring(100, L'b');
    ASSERT_TRUE(CreateDirectoryW(outer.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, &self[0], static_cast<DWORD>(self.size())));
    const std::wstring program = folder + L"\\copy.exe";
    ASSERT_TRUE(CopyFileW(self.c_str(), program.c_str(), FALSE));
    // Mapped as a module, never run: only its name matters here.
    const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module, nullptr) << GetLastError();
    DuiLib::CPaintManagerUI::SetInstance(module);
    const std::wstring instancePath = DuiLib::CPaintManagerUI::GetInstancePath();
    DuiLib::CPaintManagerUI::SetInstance(nullptr);
    FreeLibrary(module);
    EXPECT_EQ(instancePath, folder + L"\\");
}

}  // namespace
