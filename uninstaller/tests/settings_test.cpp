/*
 * Tests that UninstallSettings::Load takes the uninstall and install names from clearvo.ini in
 * installDir, and that the process-wide g_settings starts with the default names. Each
 * parameterized case writes the file only when asked, presets both names, calls Load and compares
 * the names. The cases expect three outcomes: without a file the preset names stay, without the
 * [UnInstall] keys the names become clearvo.ep and inst.ep, and a value is kept whole up to 32766
 * characters but gives an empty name at 32767 or more.
 */
#include "start/UninstallSettings.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace testing_support;

namespace {

// When present is false, no file is written; uninstallName and installName are the names expected
// after Load.
struct SettingsCase {
    const char* name;
    bool present;
    std::string file;
    std::wstring uninstallName;
    std::wstring installName;
};

// Builds an [UnInstall] section with CRLF line ends; for example, Settings("w", "i") gives
// "[UnInstall]\r\nUninstallName=w\r\nInstallName=i\r\n".
std::string Settings(const std::string& uninstallName, const std::string& installName) {
    return "[UnInstall]\r\nUninstallName=" + uninstallName + "\r\nInstallName=" + installName + "\r\n";
}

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
    // The presets differ from the defaults, so a case can tell kept names from default ones.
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
        // A long value is read whole, never cut to the 259 characters that an old buffer held.
        SettingsCase{"Value259IsWhole", true, Settings(std::string(259, 'w'), std::string(259, 'i')),
                     std::wstring(259, L'w'), std::wstring(259, L'i')},
        SettingsCase{"Value260IsWhole", true, Settings(std::string(260, 'w'), std::string(260, 'i')),
                     std::wstring(260, L'w'), std::wstring(260, L'i')},
        SettingsCase{"Value305IsWhole", true, Settings(std::string(305, 'w'), std::string(305, 'i')),
                     std::wstring(305, L'w'), std::wstring(305, L'i')},
        SettingsCase{"Value32766IsWhole", true, Settings(std::string(32766, 'w'), "i.bin"),
                     std::wstring(32766, L'w'), L"i.bin"},
        // Longer than any path: it names no file, so neither it nor a part of it is used.
        SettingsCase{"Value32767NamesNothing", true, Settings(std::string(32767, 'w'), "i.bin"), L"", L"i.bin"},
        SettingsCase{"Value40000NamesNothing", true, Settings("w.bin", std::string(40000, 'i')), L"w.bin", L""}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// These are the same names that MissingKeysGiveTheDefaults expects when the keys are absent.
TEST(SettingsTest, TheProcessWideRecordStartsWithTheDefaultNames) {
    EXPECT_EQ(g_settings.commandLine, L"");
    EXPECT_EQ(g_settings.installDir, L"");
    EXPECT_EQ(g_settings.uninstallName, L"clearvo.ep");
    EXPECT_EQ(g_settings.installName, L"inst.ep");
}

}  // namespace
