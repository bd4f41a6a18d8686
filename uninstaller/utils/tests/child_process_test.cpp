/*
 * Tests ChildProcess against a copy of the test worker that follows a script file in a temporary
 * folder. The tests read its output until the pipe breaks, check its handles before and after
 * destruction, show that a read from its input blocks, and require refused starts to throw an
 * empty exception.
 */
#include "ChildProcess.h"
#include "Exception.h"

#include "testing/ChildRun.h"
#include "testing/PeerPath.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace testing_support;

namespace {

constexpr DWORD kTimeoutMs = 30000;

// GetHandleInformation fails on a closed handle, so false means the handle is gone.
bool HandleIsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// Collects every chunk until ReadFile fails, then hands back the error code so the caller can tell
// a broken pipe from other failures.
std::string ReadUntilBroken(HANDLE pipe, DWORD* lastError) {
    std::string bytes;
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr)) bytes.append(buffer, read);
    *lastError = GetLastError();
    return bytes;
}

// The stand-in worker in `folder` (copied under `programName`) with a script of its own.
class ChildProcessTest : public ::testing::Test {
protected:
    // The program path is quoted so blanks in it survive. script.txt goes into the folder that _?=
    // names. A programName with a subfolder needs that subfolder to exist already, because
    // CopyFileW creates none.
    std::wstring WorkerCommand(const std::string& script, const std::wstring& programName = L"worker.exe") {
        const std::wstring program = folder_ / programName;
        CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), program.c_str(), FALSE);
        WriteFileBytes(folder_ / L"script.txt", script);
        return L"\"" + program + L"\" /S _?=" + folder_.Path();
    }

    TempFolder folder_;
};

TEST_F(ChildProcessTest, QuotedProgramPathWithBlanksStartsAndItsOutputIsReadUntilBrokenPipe) {
    CreateDirectoryW((folder_ / L"with blank").c_str(), nullptr);
    ChildProcess child(WorkerCommand("out Progress=0.5\\n\nerr 70000\nout State=Success\\n\n",
                                     L"with blank\\worker one.exe")
                           .c_str());
    DWORD lastError = 0;
    EXPECT_EQ(ReadUntilBroken(child.StdOutReadEnd(), &lastError), "Progress=0.5\nState=Success\n")
        << "the error stream must not stall the program";
    // A read ends in a broken pipe only once no write end of the output pipe stays open, in this
    // process as well.
    EXPECT_EQ(lastError, static_cast<DWORD>(ERROR_BROKEN_PIPE));
    EXPECT_EQ(WaitForSingleObject(child.ProcessHandle(), kTimeoutMs), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(ChildProcessTest, HoldsTheProcessAndParentEndsAfterLaunchAndClosesThemAtDestruction) {
    auto child = std::make_unique<ChildProcess>(WorkerCommand("exit 3\n").c_str());
    const HANDLE held[] = {child->ProcessHandle(), child->ThreadHandle(), child->StdOutReadEnd(),
                           child->StdInWriteEnd()};
    for (HANDLE handle : held) {
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(HandleIsOpen(handle));
        DWORD flags = 0;
        GetHandleInformation(handle, &flags);
        // An inheritable parent end would be held open by any later child, and reads on it would
        // never break.
        EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u) << "a parent end leaked into later children";
    }
    ASSERT_EQ(WaitForSingleObject(child->ProcessHandle(), kTimeoutMs), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 0;
    GetExitCodeProcess(child->ProcessHandle(), &exitCode);
    EXPECT_EQ(exitCode, 3u);
    child.reset();
    for (HANDLE handle : held) EXPECT_FALSE(HandleIsOpen(handle));
}

TEST_F(ChildProcessTest, AProgramReadingItsInputWaitsSinceNothingIsWritten) {
    ChildProcess child(WorkerCommand("stdin\nout after\n").c_str());
    // Nothing is ever written to the child's input, so its stdin step keeps it running. One second
    // without exiting is taken as blocked.
    EXPECT_EQ(WaitForSingleObject(child.ProcessHandle(), 1000), static_cast<DWORD>(WAIT_TIMEOUT));
    // Ended by force, and waited for, so the worker does not outlive the test.
    TerminateProcess(child.ProcessHandle(), 0);
    WaitForSingleObject(child.ProcessHandle(), kTimeoutMs);
}

TEST_F(ChildProcessTest, RefusedStartsThrowTheEmptyException) {
    const std::wstring missing = L"\"" + (folder_ / L"missing.exe") + L"\"";
    const std::wstring tooLong = L"\"" + PeerPath(L"clearvo_test_worker.exe") + L"\" " + std::wstring(1100, L'x');
    // Neither command may start: one names a missing program, the other adds 1100 characters to
    // the worker's command. Each must throw.
    for (const std::wstring& commandLine : {missing, tooLong}) {
        try {
            ChildProcess child(commandLine.c_str());
            ADD_FAILURE() << "started: " << commandLine.size();
        } catch (const Utils::Exception& error) {
            EXPECT_STREQ(error.what(), "");
        }
    }
}

}  // namespace
