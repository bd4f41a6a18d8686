#include "UninstallSettings.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace testing_support;

namespace {

struct SettingsCase {
    const char* name;
    bool present;
    std::string file;
    std::wstring uninstallName;
    std::wstring installName;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsLoadTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsLoadTest, ReadsThePayloadNames) {
    const SettingsCase& c = GetParam();
    TempFolder folder;
    if (c.present) {
        ASSERT_TRUE(WriteFileBytes(folder / L"clearvo.ini", c.file));
    }
    UninstallSettings settings;
    settings.installDir = folder.Path();
    settings.uninstallName = L"kept.ep";
    settings.installName = L"kept-inst.ep";
    settings.Load();
    EXPECT_EQ(settings.uninstallName, c.uninstallName);
    EXPECT_EQ(settings.installName, c.installName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadTest,
    ::testing::Values(
        SettingsCase{"NoFileKeepsTheNames", false, "", L"kept.ep", L"kept-inst.ep"},
        SettingsCase{"OtherNames", true, "[UnInstall]\r\nUninstallName=w.bin\r\nInstallName=i.bin\r\n", L"w.bin", L"i.bin"},
        SettingsCase{"MissingKeysGiveTheDefaults", true, "[Other]\r\nUninstallName=w.bin\r\n", L"clearvo.ep", L"inst.ep"},
        SettingsCase{"EmptyUninstallName", true, "[UnInstall]\r\nUninstallName=\r\n", L"", L"inst.ep"},
        SettingsCase{"LongValueIsCut", true, "[UnInstall]\r\nUninstallName=" + std::string(300, 'w') + "\r\n",
                     std::wstring(259, L'w'), L"inst.ep"}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(SettingsTest, TheProcessWideRecordStartsWithTheDefaultNames) {
    EXPECT_EQ(g_settings.commandLine, L"");
    EXPECT_EQ(g_settings.installDir, L"");
    EXPECT_EQ(g_settings.uninstallName, L"clearvo.ep");
    EXPECT_EQ(g_settings.installName, L"inst.ep");
}

}  // namespace
