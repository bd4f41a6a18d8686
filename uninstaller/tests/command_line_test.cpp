/*
 * Checks ParseCommandLine and GetCommandLineValue against table-driven cases, then checks that
 * BuildRelaunchParameters produces a string the same parser turns back into the install folder.
 * Each OptionCase pairs a raw command line with the key/value pairs expected in the resulting
 * OptionMap, listed in its iteration order. The relaunch cases run the built parameters through
 * the parser again, behind a program name, and expect the install folder to come back unchanged.
 */
#include "start/CommandLine.h"
#include "start/Relaunch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Options = std::vector<std::pair<std::wstring, std::wstring>>;

// expected is written in the order the map iterates, which in every case here is ascending by key,
// e.g. "-downloadurl", "-instdir", "x".
struct OptionCase {
    const char* name;
    const wchar_t* commandLine;
    Options expected;
};

// gtest prints a parameter through this overload; printing only the name keeps failure messages
// short.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class ParseCommandLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ParseCommandLineTest, BuildsTheOptionMap) {
    const OptionCase& c = GetParam();
    const OptionMap options = ParseCommandLine(c.commandLine);
    // Copying the map's range into a vector lets one comparison check both the pairs and their
    // order.
    EXPECT_EQ(Options(options.begin(), options.end()), c.expected);
}

// The cases pin down the rules: the program path is a key with an empty value, a repeated key
// keeps its first value, keys are case-sensitive, only the first "=" splits, and an element
// without a leading dash is stored whole as a key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        OptionCase{"ProgramOnly", L"C:\\p\\Clearvo.exe", {{L"C:\\p\\Clearvo.exe", L""}}},
        OptionCase{"FirstKeyWins", L"x -instdir=C:\\a -instdir=C:\\b", {{L"-instdir", L"C:\\a"}, {L"x", L""}}},
        OptionCase{"CaseMatters", L"x -InstDir=C:\\a", {{L"-InstDir", L"C:\\a"}, {L"x", L""}}},
        OptionCase{"EqualsInsideValueStays", L"x -instdir=C:\\a=b=c", {{L"-instdir", L"C:\\a=b=c"}, {L"x", L""}}},
        OptionCase{"EmptyValue", L"x -instdir=", {{L"-instdir", L""}, {L"x", L""}}},
        OptionCase{"NoEqualsIsAKeyAlone", L"x -instdir", {{L"-instdir", L""}, {L"x", L""}}},
        OptionCase{"WithoutDashTheWholeElementIsAKey", L"x instdir=C:\\a", {{L"instdir=C:\\a", L""}, {L"x", L""}}},
        OptionCase{"QuotesAreRemoved", L"x \"-instdir=C:\\with blank\\dir\" -downloadurl=http://h/?a=1",
                   {{L"-downloadurl", L"http://h/?a=1"}, {L"-instdir", L"C:\\with blank\\dir"}, {L"x", L""}}},
        OptionCase{"QuotedValue", L"x -instdir=\"C:\\with blank\" y",
                   {{L"-instdir", L"C:\\with blank"}, {L"x", L""}, {L"y", L""}}}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The lookup is case-sensitive, and a missing key gives "", the same result as an explicit
// "-instdir=".
TEST(GetCommandLineValueTest, GivesTheValueOrEmpty) {
    const OptionMap options = ParseCommandLine(L"x -instdir=C:\\a");
    EXPECT_EQ(GetCommandLineValue(options, L"-instdir"), L"C:\\a");
    EXPECT_EQ(GetCommandLineValue(options, L"-INSTDIR"), L"");
    EXPECT_EQ(GetCommandLineValue(options, L"-downloadurl"), L"");
}

// parameters is the exact string BuildRelaunchParameters must return for installDir and
// commandLine.
struct RelaunchCase {
    const char* name;
    const wchar_t* installDir;
    const wchar_t* commandLine;
    const wchar_t* parameters;
};

void PrintTo(const RelaunchCase& c, std::ostream* out) { *out << c.name; }

class RelaunchParametersTest : public ::testing::TestWithParam<RelaunchCase> {};

// The copy reads its install folder back from the parameters through the same split.
TEST_P(RelaunchParametersTest, HoldTheFolderAsOneArgumentThatSplitsBackUnchanged) {
    const RelaunchCase& c = GetParam();
    const std::wstring parameters = BuildRelaunchParameters(c.installDir, c.commandLine);
    EXPECT_EQ(parameters, c.parameters);
    // A program name goes in front, as it would on the copy's own command line, so the parameters
    // are split exactly as the copy splits them.
    const OptionMap options = ParseCommandLine((L"lumetra_un_asa.exe " + parameters).c_str());
    EXPECT_EQ(GetCommandLineValue(options, L"-instdir"), c.installDir);
}

// DriveRoot doubles the trailing backslash so the closing quote still ends the argument, and the
// round trip turns the pair back into "D:\". In OwnCommandLineFollows the old line follows the new
// -instdir, and since the first key wins, C:\L is read, not C:\other.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelaunchParametersTest,
    ::testing::Values(
        RelaunchCase{"Plain", L"C:\\Lumetra", L"", L"-instdir=\"C:\\Lumetra\" "},
        RelaunchCase{"Blanks", L"C:\\Program Files\\Lumetra", L"", L"-instdir=\"C:\\Program Files\\Lumetra\" "},
        RelaunchCase{"DriveRoot", L"D:\\", L"", L"-instdir=\"D:\\\\\" "},
        RelaunchCase{"OwnCommandLineFollows", L"C:\\L", L"-downloadurl=u -instdir=C:\\other",
                     L"-instdir=\"C:\\L\" -downloadurl=u -instdir=C:\\other"}),
    [](const ::testing::TestParamInfo<RelaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
