// The debugger of the process-level tests follows a program's children: it lists and waits for
// the program's own processes only, and lets go of the system's processes that Wine starts as
// children of the program (its desktop process among them) without ending them. It reads each
// debug-output string whole: long ones, and ones that end where the program's readable memory ends.
#include "testing/CaseName.h"
#include "testing/ChildRun.h"
#include "testing/DebugCapture.h"
#include "testing/PeerPath.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr DWORD kTimeoutMs = 60000;

// Sets an event on every way out, so nothing held by it outlives a failed test.
class SetOnExit {
public:
    explicit SetOnExit(HANDLE event) : event_(event) {}
    ~SetOnExit() { SetEvent(event_); }
    SetOnExit(const SetOnExit&) = delete;
    SetOnExit& operator=(const SetOnExit&) = delete;

private:
    HANDLE event_;
};

std::wstring SystemProgram(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0) + L"\\" + name;
}

std::wstring PeerFolder() {
    const std::wstring peer = PeerPath(L"testing_spawn_peer.exe");
    return peer.substr(0, peer.find_last_of(L'\\'));
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

TEST(DebugCaptureTest, ListsTheProgramsOwnProcessesAndLetsTheSystemsGo) {
    // A system process that outlives the program, as Wine's desktop process does: a command
    // interpreter holding until the test lets it end.
    const std::wstring eventName = L"testing_hold_" + std::to_wstring(GetCurrentProcessId());
    const win32::UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    ASSERT_TRUE(release);
    const SetOnExit releaseOnExit(release.Get());
    const std::wstring peer = QuoteArgument(PeerPath(L"testing_spawn_peer.exe"));
    const std::wstring lingering = L"+" + QuoteArgument(SystemProgram(L"cmd.exe")) +
                                   L" /c testing_spawn_peer.exe hold " + eventName;
    const std::wstring command = peer + L" " + QuoteArgument(QuoteArgument(SystemProgram(L"cmd.exe")) + L" /c exit 3") +
                                 L" " + QuoteArgument(lingering) + L" " + QuoteArgument(peer);

    win32::UniqueHandle interpreter;
    {
        DebugCapture capture(command, true, PeerFolder());
        ASSERT_TRUE(capture.Started());
        ASSERT_TRUE(capture.Wait(kTimeoutMs)) << "the system's process was waited for\n" << capture.Listing();

        const std::vector<DebuggeeProcess> processes = capture.Processes();
        ASSERT_EQ(processes.size(), 2u) << capture.Listing();
        for (const DebuggeeProcess& process : processes) {
            EXPECT_TRUE(EndsWith(process.imagePath, L"\\testing_spawn_peer.exe")) << capture.Listing();
            EXPECT_TRUE(process.ended);
            EXPECT_EQ(process.exitCode, 0u) << capture.Listing();
        }
        int interpreters = 0;
        for (const DebuggeeProcess& process : capture.SystemProcesses()) {
            if (!EndsWith(process.imagePath, L"\\cmd.exe")) continue;
            ++interpreters;
            if (process.commandLine.find(L" hold ") != std::wstring::npos) {
                interpreter.Reset(OpenProcess(SYNCHRONIZE, FALSE, process.processId));
            }
        }
        EXPECT_EQ(interpreters, 2) << capture.Listing();
        ASSERT_TRUE(interpreter) << capture.Listing();
    }
    EXPECT_EQ(WaitForSingleObject(interpreter.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the system's process was ended with the capture";
    SetEvent(release.Get());
    EXPECT_EQ(WaitForSingleObject(interpreter.Get(), kTimeoutMs), static_cast<DWORD>(WAIT_OBJECT_0));
}

struct DebugStringCase {
    const char* name;
    const wchar_t* kind;  // of the peer's strings
    size_t length;
    int times;
};

std::wstring Letters(size_t length) {
    std::wstring text(length, L'a');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

class DebugStringTest : public ::testing::TestWithParam<DebugStringCase> {};

TEST_P(DebugStringTest, ReadsEachStringWhole) {
    const DebugStringCase& c = GetParam();
    const std::wstring command = QuoteArgument(PeerPath(L"testing_debug_string_peer.exe")) + L" " + c.kind + L" " +
                                 std::to_wstring(c.length) + L" " + std::to_wstring(c.times);
    DebugCapture capture(command);
    ASSERT_TRUE(capture.Started());
    ASSERT_TRUE(capture.Wait(kTimeoutMs)) << capture.Listing();
    ASSERT_EQ(capture.Processes().size(), 1u);
    EXPECT_EQ(capture.Processes()[0].exitCode, 0u) << "the peer could not place its strings";
    const std::vector<DebugString> strings = capture.Strings();
    ASSERT_EQ(strings.size(), static_cast<size_t>(c.times));
    const std::wstring expected = Letters(c.length);
    for (const DebugString& string : strings) {
        EXPECT_EQ(string.processId, capture.ProcessId());
        ASSERT_EQ(string.text.size(), expected.size());
        EXPECT_TRUE(string.text == expected);
    }
}

// Lengths below the 16 bits the debug event has for a string's length. A page is 4096 bytes.
const DebugStringCase kDebugStringCases[] = {
    {"AnsiShort", L"ansi", 5, 1},
    {"AnsiLong", L"ansi", 60000, 2},
    {"WideShort", L"wide", 5, 1},
    {"WideLong", L"wide", 30000, 2},
    {"AnsiEndingAtNoAccessPage", L"ansi-page-end", 100, 1},
    {"AnsiFillingPageBeforeNoAccessPage", L"ansi-page-end", 4095, 1},
    {"WideEndingAtNoAccessPage", L"wide-page-end", 100, 1},
    {"WideFillingPageBeforeNoAccessPage", L"wide-page-end", 2047, 1},
    {"WideAtOddAddressAcrossPages", L"wide-odd", 1000, 1},
    {"Empty", L"ansi", 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Strings, DebugStringTest, ::testing::ValuesIn(kDebugStringCases),
                         NamedBy(&DebugStringCase::name));

}  // namespace
