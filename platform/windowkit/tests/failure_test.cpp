#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "testing/ChildRun.h"
#include "testing/ProcessWindows.h"

namespace {

std::wstring ProbePath() {
    return kit_test::ProgramFolder() + L"windowkit_probe.exe";
}

struct ProbeCase {
    const wchar_t* mode;
    bool errorBox;   // the kit's box, then exit code 1
    DWORD exitCode;  // otherwise the probe's own: 0 skin built, 2 no skin
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
    for (const wchar_t* ch = c.mode; *ch != L'\0'; ++ch) {
        *os << static_cast<char>(*ch);
    }
}

class SkinFailureTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(SkinFailureTest, EndsAsTheKitPromises) {
    const ProbeCase c = GetParam();
    testing_support::ChildRun probe(testing_support::QuoteArgument(ProbePath()) + L" " + c.mode);
    ASSERT_TRUE(probe.Started());
    if (c.errorBox) {
        HWND box = testing_support::WaitForWindowOf(probe.ProcessId(), L"#32770", 30000);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(testing_support::WindowText(box), L"Duilib");
        EXPECT_EQ(testing_support::DialogMessageText(box), L"加载资源文件失败");
        // The error icon sits in the box's icon control.
        HWND icon = GetDlgItem(box, 1088);
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0);
        EXPECT_FALSE(probe.Wait(200));  // the process waits for the box
        EXPECT_TRUE(testing_support::PressDialogButton(box, IDOK));
    }
    ASSERT_TRUE(probe.Wait(30000));
    EXPECT_EQ(probe.ExitCode(), c.errorBox ? 1u : c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Probes, SkinFailureTest,
    ::testing::Values(ProbeCase{L"package", false, 0},             // the control case
                      ProbeCase{L"emptyresource", false, 2},       // no skin, no box
                      ProbeCase{L"badskin", true, 1},              // not well-formed
                      ProbeCase{L"missingskin", true, 1},          // no such file
                      ProbeCase{L"missingpackageskin", true, 1},   // not in the package
                      ProbeCase{L"limitskin", false, 0},           // 4 MiB exactly
                      ProbeCase{L"overlimitskin", true, 1},        // one byte more
                      ProbeCase{L"badpackage", true, 1},           // the resource is no archive
                      ProbeCase{L"nosevenzip", true, 1}),          // no reader for the package
    [](const ::testing::TestParamInfo<ProbeCase>& info) {
        std::string name;
        for (const wchar_t* c = info.param.mode; *c != L'\0'; ++c) {
            name += static_cast<char>(*c);
        }
        return name;
    });

}  // namespace
