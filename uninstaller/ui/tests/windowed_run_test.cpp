// Clearvo.exe's windowed run from outside: the whole uninstall from the first start on, and the
// single-instance lock between two windowed runs.
#include "RegistryFixture.h"
#include "SkinSpots.h"
#include "testing/ChildRun.h"
#include "testing/PeerPath.h"
#include "testing/ProcessWindows.h"
#include "testing/TempFolder.h"
#include "testing/WaitUntil.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace testing_support;
using clearvo_test::CreateKeys;
using clearvo_test::KeyExists;
using clearvo_test::kUninstallButton;

namespace {

constexpr DWORD kTimeoutMs = 60000;
constexpr wchar_t kProductKey[] = L"Software\\TarnelSoft\\lumetra";
// Centre of the finish button in the shipped skin, in window coordinates.
constexpr POINT kFinishButton{300, 278};

// A process found by its window, held so its exit code can be read after it ends.
class WindowProcess {
public:
    explicit WindowProcess(HWND window) {
        GetWindowThreadProcessId(window, &id_);
        handle_.Reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id_));
    }
    ~WindowProcess() {
        if (handle_ && WaitForSingleObject(handle_.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(handle_.Get(), 1);
    }
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    DWORD Id() const { return id_; }
    bool Wait(DWORD timeoutMs) const { return WaitForSingleObject(handle_.Get(), timeoutMs) == WAIT_OBJECT_0; }
    DWORD ExitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(handle_.Get(), &code);
        return code;
    }

private:
    DWORD id_ = 0;
    win32::UniqueHandle handle_;
};

// The main window once it shows where the run centres it (the clicks aim at its buttons).
HWND WaitForMainWindow(DWORD timeoutMs) {
    HWND window = nullptr;
    const bool shown = WaitUntil(
        [&] {
            window = FindWindowW(L"mainWnd", nullptr);
            return window != nullptr && IsWindowVisible(window) && CentredInWorkArea(window);
        },
        timeoutMs);
    return shown ? window : nullptr;
}

// Sets TMP and TEMP for this test and the programs it starts.
class ScopedTemp {
public:
    explicit ScopedTemp(const std::wstring& folder) {
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t old[MAX_PATH] = {};
            old_[name == std::wstring(L"TMP") ? 0 : 1].assign(old, GetEnvironmentVariableW(name, old, MAX_PATH));
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~ScopedTemp() {
        SetEnvironmentVariableW(L"TMP", old_[0].c_str());
        SetEnvironmentVariableW(L"TEMP", old_[1].c_str());
    }
    ScopedTemp(const ScopedTemp&) = delete;
    ScopedTemp& operator=(const ScopedTemp&) = delete;

private:
    std::wstring old_[2];
};

// Clearvo's windowed run started straight from `work`, with the stand-in worker copy beside it
// playing `script` and `work` as the install folder; null when it could not be set up.
std::unique_ptr<ChildRun> StartWindowedCopy(const TempFolder& work, const std::string& script) {
    const std::wstring program = work / L"lumetra_un_asa.exe";
    if (!CopyFileW(DistPath(L"Clearvo.exe").c_str(), program.c_str(), FALSE) ||
        !CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), (work / L"lumetra_clearvo_worker.exe").c_str(),
                   FALSE) ||
        !WriteFileBytes(work / L"script.txt", script)) {
        return nullptr;
    }
    auto run = std::make_unique<ChildRun>(QuoteArgument(program) + L" " + QuoteArgument(L"-instdir=" + work.Path()));
    if (!run->Started()) return nullptr;
    return run;
}

// The run's main window once it shows centred (the clicks aim at its buttons); null otherwise.
HWND WaitForCentredWindowOf(const ChildRun& run) {
    const HWND window = WaitForWindowOf(run.ProcessId(), L"mainWnd", kTimeoutMs);
    if (window == nullptr || !WaitUntil([&] { return CentredInWorkArea(window); }, kTimeoutMs)) return nullptr;
    return window;
}

// Removes the product key that a test made, however the test ends.
class ProductKeyRemoval {
public:
    ProductKeyRemoval() = default;
    ~ProductKeyRemoval() { clearvo_test::DeleteTree(kProductKey); }
    ProductKeyRemoval(const ProductKeyRemoval&) = delete;
    ProductKeyRemoval& operator=(const ProductKeyRemoval&) = delete;
};

TEST(WindowedRunTest, TheWholeUninstallFromTheFirstStart) {
    if (KeyExists(kProductKey)) GTEST_SKIP() << "the product key exists outside the test";
    TempFolder root;
    const std::wstring install = root / L"Lumetra";
    const std::wstring data = root / L"data";
    const std::wstring temp = root / L"temp";
    for (const std::wstring& folder : {install, data, data + L"\\sa", temp}) {
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    ASSERT_TRUE(CopyFileW(DistPath(L"Clearvo.exe").c_str(), (install + L"\\Clearvo.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), (install + L"\\clearvo.ep").c_str(), FALSE));
    ASSERT_TRUE(WriteFileBytes(install + L"\\inst.ep", "installer payload"));
    ASSERT_TRUE(WriteFileBytes(install + L"\\unins.ep", "x"));
    ASSERT_TRUE(WriteFileBytes(install + L"\\script.txt", "out Progress=0.5\\n\nsleep 300\nout State=Success\\n\n"));
    const std::wstring sensorIni = data + L"\\sa\\sensors.ini";
    ASSERT_TRUE(WriteFileBytes(sensorIni, "[a]\r\n"));
    ASSERT_TRUE(WriteFileBytes(data + L"\\other.txt", "stays"));
    std::string setIni = "[Install]\r\nTNSensorsAnalyticsIni=";
    for (wchar_t c : sensorIni) setIni += static_cast<char>(c);
    ASSERT_TRUE(WriteFileBytes(install + L"\\set.ini", setIni + "\r\n"));
    ASSERT_TRUE(CreateKeys(kProductKey, {L"", L"Settings\\Recent"}));

    const ScopedTemp scopedTemp(temp);
    ChildRun firstStart(QuoteArgument(install + L"\\Clearvo.exe"));
    ASSERT_TRUE(firstStart.Started());
    ASSERT_TRUE(firstStart.Wait(kTimeoutMs));
    EXPECT_EQ(firstStart.ExitCode(), 0u);

    const HWND window = WaitForMainWindow(kTimeoutMs);
    ASSERT_NE(window, nullptr) << "the copy in the work folder shows the main window";
    const WindowProcess copy(window);
    EXPECT_NE(copy.Id(), firstStart.ProcessId());
    EXPECT_EQ(WindowText(window), L"Lumetra 卸载");
    ASSERT_TRUE(ClickUntil(window, kUninstallButton, [&] { return !FileExists(install + L"\\inst.ep"); }, kTimeoutMs));
    // The finish page comes a second after the clean-up.
    ASSERT_TRUE(ClickUntil(window, kFinishButton, [&] { return copy.Wait(0); }, kTimeoutMs));
    EXPECT_EQ(copy.ExitCode(), 0u);

    EXPECT_FALSE(FileExists(install + L"\\unins.ep"));
    EXPECT_FALSE(FileExists(sensorIni));
    EXPECT_FALSE(FileExists(data + L"\\sa"));
    EXPECT_TRUE(FileExists(data + L"\\other.txt"));
    EXPECT_FALSE(KeyExists(kProductKey));
    clearvo_test::DeleteTree(kProductKey);
}

// A worker that floods error lines: one box, and the program ends normally once it is closed.
TEST(WindowedRunTest, AFloodOfWorkerErrorsShowsOneBoxAndEndsWhenItIsClosed) {
    TempFolder work;
    const std::unique_ptr<ChildRun> started = StartWindowedCopy(work, "repeat 3000 Error=boom\\n\n");
    ASSERT_NE(started, nullptr);
    ChildRun& run = *started;
    const HWND window = WaitForCentredWindowOf(run);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ClickUntil(
        window, kUninstallButton, [&] { return !TopLevelWindowsOf(run.ProcessId(), L"MessageBox1Wnd").empty(); },
        kTimeoutMs));

    // The errors keep coming while the box is up; watch long enough for more boxes to show.
    size_t mostBoxes = 0;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; Sleep(50)) {
        mostBoxes = std::max(mostBoxes, TopLevelWindowsOf(run.ProcessId(), L"MessageBox1Wnd").size());
    }
    EXPECT_EQ(mostBoxes, 1u);
    for (HWND box : TopLevelWindowsOf(run.ProcessId(), L"MessageBox1Wnd")) PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.Wait(kTimeoutMs));
    EXPECT_EQ(run.ExitCode(), 0u);
}

// Another program posts the worker-event message with values of its own: the window takes none
// of them for a record, and the uninstall that follows runs to its end.
TEST(WindowedRunTest, WorkerEventsPostedByAnotherProgramAreIgnored) {
    if (KeyExists(kProductKey)) GTEST_SKIP() << "the product key exists outside the test";
    TempFolder work;
    ASSERT_TRUE(WriteFileBytes(work / L"inst.ep", "x"));
    ASSERT_TRUE(CreateKeys(kProductKey, {L""}));
    const ProductKeyRemoval keyRemoval;
    const std::unique_ptr<ChildRun> started =
        StartWindowedCopy(work, "out Progress=0.5\\n\nsleep 300\nout State=Success\\n\n");
    ASSERT_NE(started, nullptr);
    ChildRun& run = *started;
    const HWND window = WaitForCentredWindowOf(run);
    ASSERT_NE(window, nullptr);

    constexpr UINT kWorkerEventMessage = WM_USER + 1001;
    for (LPARAM bogus : {LPARAM{0x10}, LPARAM{1}, LPARAM{-1}, LPARAM{0x10000}}) {
        ASSERT_TRUE(PostMessageW(window, kWorkerEventMessage, 0, bogus));
    }
    // The window handles posted messages before the input that follows, so the click finds it
    // past the forged ones.
    ASSERT_TRUE(ClickUntil(
        window, kUninstallButton, [&] { return !FileExists(work / L"inst.ep") || run.Wait(0); }, kTimeoutMs));
    ASSERT_EQ(run.ExitCode(), STILL_ACTIVE) << "the program lived through the forged messages";
    ASSERT_TRUE(ClickUntil(window, kFinishButton, [&] { return run.Wait(0); }, kTimeoutMs));
    EXPECT_EQ(run.ExitCode(), 0u);
    EXPECT_FALSE(KeyExists(kProductKey));
}

TEST(WindowedRunTest, ASecondRunEndsWithMinusOneAndTheFirstGoesOn) {
    TempFolder work;
    const std::wstring program = work / L"lumetra_un_asa.exe";
    ASSERT_TRUE(CopyFileW(DistPath(L"Clearvo.exe").c_str(), program.c_str(), FALSE));
    const std::wstring command = QuoteArgument(program) + L" " + QuoteArgument(L"-instdir=" + work.Path());

    ChildRun first(command);
    ASSERT_TRUE(first.Started());
    const HWND window = WaitForWindowOf(first.ProcessId(), L"mainWnd", kTimeoutMs);
    ASSERT_NE(window, nullptr);

    ChildRun second(command);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.Wait(kTimeoutMs));
    EXPECT_EQ(second.ExitCode(), static_cast<DWORD>(-1));
    EXPECT_TRUE(TopLevelWindowsOf(second.ProcessId()).empty());

    EXPECT_TRUE(IsWindowVisible(window)) << "the first run goes on";
    EXPECT_EQ(first.ExitCode(), STILL_ACTIVE);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.Wait(kTimeoutMs));
    EXPECT_EQ(first.ExitCode(), 0u);

    // The lock went with the first run: a new run gets it.
    ChildRun third(command);
    ASSERT_NE(WaitForWindowOf(third.ProcessId(), L"mainWnd", kTimeoutMs), nullptr);
    for (HWND w : TopLevelWindowsOf(third.ProcessId(), L"mainWnd")) PostMessageW(w, WM_CLOSE, 0, 0);
    ASSERT_TRUE(third.Wait(kTimeoutMs));
    EXPECT_EQ(third.ExitCode(), 0u);
}

}  // namespace
