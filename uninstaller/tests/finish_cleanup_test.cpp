// The finish clean-up's file part: the analytics settings file with its empty folders and the
// two fixed files in the install folder.
#include "testing/TempFolder.h"
#include "windowed/FinishCleanup.h"
#include "windowed/SensorIni.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace testing_support;

namespace {

// True only for an existing directory: a missing path gives INVALID_FILE_ATTRIBUTES, and a plain
// file lacks the directory bit.
bool FolderExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates each backslash-separated part of relative under base, one level at a time, and passes
// over folders that already exist. For "keep\decoy", the first pass takes "keep" (end 4), and the
// second takes "decoy" with end npos, which makes substr take the rest and ends the loop. It
// returns false at the first folder it cannot create.
bool MakeFolders(const std::wstring& base, const std::wstring& relative) {
    std::wstring path = base;
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t end = relative.find(L'\\', start);
        path += L"\\" + relative.substr(start, end - start);
        if (!FolderExists(path) && !CreateDirectoryW(path.c_str(), nullptr)) return false;
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return true;
}

struct SensorPathCase {
    const char* name;
    const char* setIni;       // nullptr: no "set.ini"
    bool trailingSeparator;   // the install folder given with a trailing "\"
    const wchar_t* expected;
};

void PrintTo(const SensorPathCase& c, std::ostream* out) { *out << c.name; }

class ReadSensorIniPathTest : public ::testing::TestWithParam<SensorPathCase> {};

// ReadSensorIniPath reads TNSensorsAnalyticsIni from the [Install] section of set.ini. A missing
// file, section or key gives "", and a trailing separator on the folder must give the same result.
TEST_P(ReadSensorIniPathTest, ReadsTheInstallSectionsKey) {
    const SensorPathCase& c = GetParam();
    TempFolder install;
    if (c.setIni != nullptr) {
        ASSERT_TRUE(WriteFileBytes(install / L"set.ini", c.setIni));
    }
    EXPECT_EQ(ReadSensorIniPath(install.Path() + (c.trailingSeparator ? L"\\" : L"")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSensorIniPathTest,
    ::testing::Values(
        SensorPathCase{"KeyPresent", "[Install]\r\nTNSensorsAnalyticsIni=C:\\data\\sa\\sensors.ini\r\n", false,
                       L"C:\\data\\sa\\sensors.ini"},
        SensorPathCase{"TrailingSeparator", "[Install]\r\nTNSensorsAnalyticsIni=D:\\x.ini\r\n", true, L"D:\\x.ini"},
        SensorPathCase{"OtherSection", "[Other]\r\nTNSensorsAnalyticsIni=D:\\x.ini\r\n", false, L""},
        SensorPathCase{"KeyMissing", "[Install]\r\nSomethingElse=1\r\n", false, L""},
        SensorPathCase{"NoSetIni", nullptr, false, L""}),
    [](const ::testing::TestParamInfo<SensorPathCase>& info) { return std::string(info.param.name); });

struct LongValueCase {
    const char* name;
    size_t length;  // of the whole value
    bool readWhole;  // false: too long to name any file, so read as empty
};

void PrintTo(const LongValueCase& c, std::ostream* out) { *out << c.name; }

class LongSensorValueTest : public ::testing::TestWithParam<LongValueCase> {};

// A value is acted on whole or not at all. A file of the user's lies where the value's first 259
// characters lead, next to the folder the walk would stop at.
TEST_P(LongSensorValueTest, OnlyTheFileTheWholeValueNamesGoes) {
    const LongValueCase& c = GetParam();
    TempFolder install;
    TempFolder data;
    ASSERT_TRUE(MakeFolders(data.Path(), L"keep\\decoy"));
    ASSERT_TRUE(WriteFileBytes(data / L"keep\\other.txt", "x"));
    // The folder ends with a separator, so the 'd' padding becomes a file name inside decoy.
    const std::wstring folder = data / L"keep\\decoy\\";
    // Keeping the folder under 200 characters means the first 259 characters of even the shortest
    // value run into the padded file name.
    ASSERT_LT(folder.size(), 200u);
    // value is c.length characters long. For Cut260, decoy is value minus its last 'd', a
    // different file in the same folder.
    const std::wstring value = folder + std::wstring(c.length - folder.size(), L'd');
    const std::wstring decoy = value.substr(0, 259);
    ASSERT_TRUE(WriteFileBytes(decoy, "the user's own"));
    std::string setIni = "[Install]\r\nTNSensorsAnalyticsIni=";
    // set.ini is written with one byte per character of the value.
    for (wchar_t ch : value) setIni += static_cast<char>(ch);
    ASSERT_TRUE(WriteFileBytes(install / L"set.ini", setIni + "\r\n"));

    const std::wstring read = ReadSensorIniPath(install.Path());
    EXPECT_EQ(read.size(), c.readWhole ? value.size() : 0u);
    // The value read is either the whole value or empty, never a prefix.
    EXPECT_TRUE(read == value || read.empty()) << "never a cut value";
    RemoveSensorIni(read);
    // Only for Fits259 does the decoy equal the value, so it is the only case where the file and
    // its now-empty folder go. keep stays in every case because other.txt is in it.
    const bool decoyIsTheValue = value.size() == decoy.size();
    EXPECT_EQ(FileExists(decoy), !decoyIsTheValue);
    EXPECT_EQ(FolderExists(data / L"keep\\decoy"), !decoyIsTheValue);
    EXPECT_TRUE(FileExists(data / L"keep\\other.txt"));
}

// 260 and 300 characters are still read whole. 40000 is read as empty, so RemoveSensorIni gets ""
// and removes nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, LongSensorValueTest,
                         ::testing::Values(LongValueCase{"Fits259", 259, true}, LongValueCase{"Cut260", 260, true},
                                           LongValueCase{"Cut300", 300, true},
                                           LongValueCase{"LongerThanAnyPath", 40000, false}),
                         [](const ::testing::TestParamInfo<LongValueCase>& info) {
                             return std::string(info.param.name);
                         });

// The walk removes the file, then cfg and sa as each becomes empty, and stops at keep, which still
// holds other.txt.
TEST(RemoveSensorIniTest, RemovesTheFileAndItsEmptyFoldersUpToOneThatHoldsMore) {
    TempFolder root;
    ASSERT_TRUE(MakeFolders(root.Path(), L"keep\\sa\\cfg"));
    ASSERT_TRUE(WriteFileBytes(root / L"keep\\other.txt", "x"));
    const std::wstring sensorIni = root / L"keep\\sa\\cfg\\sensors.ini";
    ASSERT_TRUE(WriteFileBytes(sensorIni, "[a]\r\n"));

    RemoveSensorIni(sensorIni);
    EXPECT_FALSE(FileExists(sensorIni));
    EXPECT_FALSE(FolderExists(root / L"keep\\sa\\cfg"));
    EXPECT_FALSE(FolderExists(root / L"keep\\sa"));
    EXPECT_TRUE(FileExists(root / L"keep\\other.txt"));
}

TEST(RemoveSensorIniTest, AFolderWithOtherFilesStays) {
    TempFolder root;
    const std::wstring sensorIni = root / L"sensors.ini";
    ASSERT_TRUE(WriteFileBytes(sensorIni, "[a]\r\n"));
    ASSERT_TRUE(WriteFileBytes(root / L"neighbour.ini", "[b]\r\n"));
    RemoveSensorIni(sensorIni);
    EXPECT_FALSE(FileExists(sensorIni));
    EXPECT_TRUE(FileExists(root / L"neighbour.ini"));
}

TEST(RemoveSensorIniTest, AnEmptyPathRemovesNothing) {
    TempFolder root;
    ASSERT_TRUE(MakeFolders(root.Path(), L"empty"));
    const std::wstring previous = [] {
        // MAX_PATH is the buffer size passed to GetCurrentDirectoryW, which writes at most that
        // many characters.
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        return std::wstring(current);
    }();
    // Relative paths would resolve here: an empty one must not touch it.
    ASSERT_TRUE(SetCurrentDirectoryW((root / L"empty").c_str()));
    RemoveSensorIni(L"");
    // The old current directory is put back right after the call, so later tests do not run with
    // it inside root.
    SetCurrentDirectoryW(previous.c_str());
    EXPECT_TRUE(FolderExists(root / L"empty"));
}

// The parameter says whether the install folder is given with a trailing backslash.
class RemoveInstallMarkersTest : public ::testing::TestWithParam<bool> {};

TEST_P(RemoveInstallMarkersTest, DeletesTheTwoFixedFilesOnly) {
    const bool trailingSeparator = GetParam();
    TempFolder install;
    // Four files are written, but only inst.ep and unins.ep may be removed. The other two must
    // still be there afterwards.
    for (const wchar_t* name : {L"inst.ep", L"unins.ep", L"clearvo.ep", L"clearvo.ini"}) {
        ASSERT_TRUE(WriteFileBytes(install / name, "x"));
    }

    RemoveInstallMarkers(install.Path() + (trailingSeparator ? L"\\" : L""));
    EXPECT_FALSE(FileExists(install / L"inst.ep"));
    EXPECT_FALSE(FileExists(install / L"unins.ep"));
    EXPECT_TRUE(FileExists(install / L"clearvo.ep")) << "payload names of the settings are not removed";
    EXPECT_TRUE(FileExists(install / L"clearvo.ini"));
}

// ::testing::Bool() runs the test with false and true, named Plain and TrailingSeparator.
INSTANTIATE_TEST_SUITE_P(InstallFolder, RemoveInstallMarkersTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TrailingSeparator" : "Plain");
                         });

}  // namespace
