// An input named by a device (a serial port, the null device, the console) rather than an
// ordinary disk file: reading it could wait for ever, so it counts as a missing file and the
// run ends with the result a missing file gives.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "MattivoJobFixture.h"
#include "testing/CaseName.h"

namespace mattivo_test {
namespace {

constexpr DWORD kMissing = static_cast<DWORD>(-2);

struct DeviceCase {
    const wchar_t* option;
    const wchar_t* device;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << Utf8(c.option) << ' ' << Utf8(c.device); }

// The required options of the job with `option` naming the device instead of its file.
std::vector<std::wstring> WithDevice(MattivoJobFixture& job, const DeviceCase& c) {
    std::vector<std::wstring> arguments = job.Arguments({L"-rgb", L"0,200,0"});
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == c.option) arguments[i + 1] = c.device;
    }
    if (std::wstring(c.option) == L"-bp") arguments.insert(arguments.end(), {L"-bp", c.device});
    return arguments;
}

class MattivoDeviceInput : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(MattivoDeviceInput, IsAMissingFile) {
    const DeviceCase& c = GetParam();
    MattivoJobFixture job;
    const RunResult run = job.Run(WithDevice(job, c));
    ASSERT_TRUE(run.ended);
    if (std::wstring(c.option) == L"-bp") {
        // No music, as when the file is not there.
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.out, "-------success-------\r\n");
        EXPECT_TRUE(CallsOf(job.Journal(), "rdVEAddAudioMedia").empty());
    } else {
        EXPECT_EQ(run.exitCode, kMissing);
        EXPECT_EQ(run.out, "Missing necessary param!\r\n");
    }
}

const DeviceCase kDeviceCases[] = {
    {L"-imp", L"COM1"},      {L"-imp", L"NUL"},       {L"-imp", L"\\\\.\\COM1"}, {L"-imp", L"CON"},
    {L"-vp", L"COM1"},       {L"-vp", L"\\\\.\\NUL"}, {L"-vp", L"COM1:"},        {L"-vp", L"\\\\.\\CON"},
    {L"-bp", L"COM1"},       {L"-bp", L"NUL"},        {L"-bp", L"\\\\.\\COM1"},  {L"-bp", L"nul.wav"},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoDeviceInput, ::testing::ValuesIn(kDeviceCases),
                         testing_support::PrintedName());

}  // namespace
}  // namespace mattivo_test
