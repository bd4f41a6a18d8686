// The windowed run's small parts: single-instance lock, process search, worker events and the
// paths of the work-folder copies.
#include "InstanceMutex.h"
#include "ProcessSearch.h"
#include "WorkCopyPaths.h"
#include "WorkerEvent.h"
#include "WorkerEventPoster.h"
#include "testing/ChildRun.h"
#include "testing/PeerPath.h"
#include "testing/TempFolder.h"
#include "testing/CaseName.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

std::wstring UniqueLockName() {
    return L"ClearvoTest_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount());
}

TEST(InstanceMutexTest, TheObjectNameCarriesTheFixedPrefix) {
    EXPECT_EQ(InstanceMutex(L"UnInstaller_lumetra").ObjectName(), L"D1A547DB89C0BC61_UnInstaller_lumetra");
}

TEST(InstanceMutexTest, OnlyTheFirstHolderGetsTheLockUntilItReleases) {
    const std::wstring name = UniqueLockName();
    InstanceMutex first(name);
    first.TryLock();
    ASSERT_NE(first.handle, nullptr);
    const HANDLE held = first.handle;
    first.TryLock();
    EXPECT_EQ(first.handle, held) << "a held lock is kept as it is";

    InstanceMutex second(name);
    second.TryLock();
    EXPECT_EQ(second.handle, nullptr);

    first.Release();
    EXPECT_EQ(first.handle, nullptr);
    second.TryLock();
    EXPECT_NE(second.handle, nullptr);
}

TEST(InstanceMutexTest, TheLockIsTheNamedKernelObject) {
    InstanceMutex lock(UniqueLockName());
    lock.TryLock();
    ASSERT_NE(lock.handle, nullptr);
    // Another process would open the same object by the prefixed name.
    const HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, lock.ObjectName().c_str());
    EXPECT_NE(other, nullptr);
    if (other != nullptr) CloseHandle(other);
}

// A program copied under `name` that idles until the test ends it.
class IdleProgram {
public:
    IdleProgram(const TempFolder& folder, const std::wstring& name) {
        const std::wstring program = folder / name;
        CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), program.c_str(), FALSE);
        WriteFileBytes(folder / L"script.txt", "sleep 120000\n");
        run_ = std::make_unique<ChildRun>(QuoteArgument(program) + L" /S _?=" + folder.Path());
    }
    DWORD ProcessId() const { return run_->Started() ? run_->ProcessId() : 0; }

private:
    std::unique_ptr<ChildRun> run_;
};

TEST(FindProcessIdByNameTest, FindsARunningProgramByItsExactName) {
    TempFolder folder;
    const IdleProgram lumetra(folder, L"lumetra.exe");
    ASSERT_NE(lumetra.ProcessId(), 0u);
    EXPECT_EQ(FindProcessIdByName(L"lumetra.exe"), lumetra.ProcessId());
}

TEST(FindProcessIdByNameTest, LetterCaseCounts) {
    TempFolder folder;
    const IdleProgram other(folder, L"Lumetra.exe");
    ASSERT_NE(other.ProcessId(), 0u);
    EXPECT_EQ(FindProcessIdByName(L"Lumetra.exe"), other.ProcessId());
    EXPECT_EQ(FindProcessIdByName(L"lumetra.exe"), 0u);
    EXPECT_EQ(FindProcessIdByName(L"LUMETRA.EXE"), 0u);
}

TEST(FindProcessIdByNameTest, NoMatchAndTheEmptyNameGiveZero) {
    EXPECT_EQ(FindProcessIdByName(L"no-such-program-here.exe"), 0u);
    EXPECT_EQ(FindProcessIdByName(L""), 0u);
}

// A hidden window of the test's own thread that records what reaches it.
class EventSink {
public:
    EventSink() {
        window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~EventSink() {
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    HWND Window() const { return window_; }
    void Destroy() { DestroyWindow(window_); }

private:
    HWND window_;
};

// The next WM_WORKER_EVENT in the thread's queue, taken over; null when none is there.
std::unique_ptr<WorkerEvent> NextPosted() {
    MSG message{};
    if (!PeekMessageW(&message, nullptr, WM_WORKER_EVENT, WM_WORKER_EVENT, PM_REMOVE)) return nullptr;
    EXPECT_EQ(message.wParam, 0u);
    return TakeWorkerEvent(message.lParam);
}

TEST(PostWorkerEventTest, PostsACopyOfTheEventToTheWindow) {
    EventSink sink;
    ASSERT_NE(sink.Window(), nullptr);
    std::wstring text = L"卸载失败";
    PostWorkerEvent(sink.Window(), 1001, 0.25, text.c_str());
    text = L"changed";
    PostWorkerEvent(sink.Window(), 5002, 0.5, L"");

    const std::unique_ptr<WorkerEvent> first = NextPosted();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, 1001);
    EXPECT_EQ(first->value, 0.25);
    EXPECT_EQ(first->text, L"卸载失败");
    const std::unique_ptr<WorkerEvent> second = NextPosted();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->code, 5002);
    EXPECT_EQ(second->text, L"");
    EXPECT_EQ(NextPosted(), nullptr);
}

TEST(PostWorkerEventTest, AGoneWindowGetsNothing) {
    EventSink sink;
    const HWND window = sink.Window();
    sink.Destroy();
    PostWorkerEvent(window, 5003, 1.0, L"");
    PostWorkerEvent(nullptr, 5003, 1.0, L"");
    EXPECT_EQ(NextPosted(), nullptr);
}

// What the window would handle: the records in its queue, taken through the poster.
std::vector<WorkerEvent> TakeAllPosted(WorkerEventPoster& poster) {
    std::vector<WorkerEvent> events;
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_WORKER_EVENT, WM_WORKER_EVENT, PM_REMOVE)) {
        if (std::unique_ptr<WorkerEvent> event = poster.Take(message.lParam)) events.push_back(*event);
    }
    return events;
}

std::vector<std::pair<int32_t, double>> CodesAndValues(const std::vector<WorkerEvent>& events) {
    std::vector<std::pair<int32_t, double>> result;
    for (const WorkerEvent& event : events) result.emplace_back(event.code, event.value);
    return result;
}

// A burst of progress while the window is busy leaves one progress record in its queue, which
// carries the newest value; the events that end or fail the run all arrive, in order.
TEST(WorkerEventPosterTest, ProgressCoalescesAndEveryOtherEventArrives) {
    EventSink sink;
    ASSERT_NE(sink.Window(), nullptr);
    WorkerEventPoster poster;
    std::thread monitor([&] {
        for (int i = 1; i <= 5000; ++i) poster.Post(sink.Window(), 5002, i / 5000.0, L"");
        poster.Post(sink.Window(), 1001, 0.0, L"disk full");
        poster.Post(sink.Window(), 5002, 0.25, L"");
        poster.Post(sink.Window(), 5003, 1.0, L"");
    });
    monitor.join();
    const std::vector<WorkerEvent> events = TakeAllPosted(poster);
    EXPECT_EQ(CodesAndValues(events),
              (std::vector<std::pair<int32_t, double>>{{5002, 0.25}, {1001, 0.0}, {5003, 1.0}}));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].text, L"disk full");

    // Once the window has taken it, the next progress is posted again.
    poster.Post(sink.Window(), 5002, 0.75, L"");
    EXPECT_EQ(CodesAndValues(TakeAllPosted(poster)), (std::vector<std::pair<int32_t, double>>{{5002, 0.75}}));
}

// A progress record that did not come through the poster keeps its own value.
TEST(WorkerEventPosterTest, AForeignProgressRecordKeepsItsValue) {
    EventSink sink;
    WorkerEventPoster poster;
    PostWorkerEvent(sink.Window(), 5002, 0.5, L"");
    EXPECT_EQ(CodesAndValues(TakeAllPosted(poster)), (std::vector<std::pair<int32_t, double>>{{5002, 0.5}}));
}

TEST(TakeWorkerEventTest, ANullParameterGivesNoRecord) { EXPECT_EQ(TakeWorkerEvent(0), nullptr); }

struct PercentCase {
    double fraction;
    int expected;
};

void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.fraction << " -> " << c.expected; }

class ProgressPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(ProgressPercentTest, CutsTowardsZeroWithinTheBarsRange) {
    EXPECT_EQ(ProgressPercent(GetParam().fraction), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ProgressPercentTest,
                         ::testing::Values(PercentCase{0.0, 0}, PercentCase{0.999, 99}, PercentCase{0.5, 50},
                                           PercentCase{0.0099, 0}, PercentCase{1.0, 100}, PercentCase{1.5, 100},
                                           PercentCase{-0.2, 0}, PercentCase{1e300, 100}, PercentCase{-1e300, 0},
                                           PercentCase{std::numeric_limits<double>::quiet_NaN(), 0}),
    testing_support::NamedBy(&PercentCase::fraction));

TEST(WorkCopyPathsTest, CopiesLieBesideTheProgram) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder = program;
    folder.erase(folder.find_last_of(L'\\') + 1);

    EXPECT_EQ(GetWorkerCopyPath(), folder + L"lumetra_clearvo_worker.exe");
    wchar_t installer[kCopyPathCapacity] = L"garbage";
    GetInstallerCopyPath(installer);
    EXPECT_EQ(std::wstring(installer), folder + L"lumetra_inst.exe");
}

}  // namespace
