// The debugger of the process-level tests follows a program's children: it lists and waits for
// the program's own processes only, and lets go of the system's processes that Wine starts as
// children of the program (its desktop process among them) without ending them.
#include "testing/ChildRun.h"
#include "testing/OwnedHandle.h"
#include "testing/DebugCapture.h"
#include "testing/PeerPath.h"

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
    const OwnedHandle release(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    ASSERT_NE(release, nullptr);
    const SetOnExit releaseOnExit(release.get());
    const std::wstring peer = QuoteArgument(PeerPath(L"testing_spawn_peer.exe"));
    const std::wstring lingering = L"+" + QuoteArgument(SystemProgram(L"cmd.exe")) +
                                   L" /c testing_spawn_peer.exe hold " + eventName;
    const std::wstring command = peer + L" " + QuoteArgument(QuoteArgument(SystemProgram(L"cmd.exe")) + L" /c exit 3") +
                                 L" " + QuoteArgument(lingering) + L" " + QuoteArgument(peer);

    OwnedHandle interpreter;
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
                interpreter.reset(OpenProcess(SYNCHRONIZE, FALSE, process.processId));
            }
        }
        EXPECT_EQ(interpreters, 2) << capture.Listing();
        ASSERT_NE(interpreter, nullptr) << capture.Listing();
    }
    EXPECT_EQ(WaitForSingleObject(interpreter.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the system's process was ended with the capture";
    SetEvent(release.get());
    EXPECT_EQ(WaitForSingleObject(interpreter.get(), kTimeoutMs), static_cast<DWORD>(WAIT_OBJECT_0));
}

}  // namespace
