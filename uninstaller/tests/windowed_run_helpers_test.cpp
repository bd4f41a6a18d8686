// The windowed run's small parts: single-instance lock, process search, worker events and the
// paths of the work-folder copies.
#include "testing/CaseName.h"
#include "testing/ChildRun.h"
#include "testing/PeerPath.h"
#include "testing/TempFolder.h"
#include "testing/WaitUntil.h"
#include "win32/UniqueHandle.h"
#include "win32/WindowOwners.h"
#include "windowed/InstanceMutex.h"
#include "windowed/ProcessSearch.h"
#include "worker/WorkerEvent.h"
#include "worker/WorkerEventPoster.h"
#include "workfolder/WorkCopyPaths.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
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
    ASSERT_NE(first.Handle(), nullptr);
    const HANDLE held = first.Handle();
    first.TryLock();
    EXPECT_EQ(first.Handle(), held) << "a held lock is kept as it is";

    InstanceMutex second(name);
    second.TryLock();
    EXPECT_EQ(second.Handle(), nullptr);

    first.Release();
    EXPECT_EQ(first.Handle(), nullptr);
    second.TryLock();
    EXPECT_NE(second.Handle(), nullptr);
}

TEST(InstanceMutexTest, TheLockIsTheNamedKernelObject) {
    InstanceMutex lock(UniqueLockName());
    lock.TryLock();
    ASSERT_NE(lock.Handle(), nullptr);
    // Another process would open the same object by the prefixed name.
    const win32::UniqueHandle other(OpenMutexW(SYNCHRONIZE, FALSE, lock.ObjectName().c_str()));
    EXPECT_TRUE(other.Valid());
}

// A run that ends without releasing by hand still lets the next one in.
TEST(InstanceMutexTest, AHeldLockGoesWithTheObject) {
    const std::wstring name = UniqueLockName();
    {
        InstanceMutex first(name);
        first.TryLock();
        ASSERT_NE(first.Handle(), nullptr);
    }
    InstanceMutex next(name);
    next.TryLock();
    EXPECT_NE(next.Handle(), nullptr);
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
    EventSink()
        : owner_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)),
          window_(owner_.get()) {}
    // The window, still after it is destroyed: what is posted to it then reaches no one.
    HWND Window() const { return window_; }
    void Destroy() { owner_.reset(); }

private:
    win32::WindowHandle owner_;
    const HWND window_;
};

// What the window would handle: the records in its queue, taken through the poster.
std::vector<WorkerEvent> TakeAllPosted(WorkerEventPoster& poster) {
    std::vector<WorkerEvent> events;
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_WORKER_EVENT, WM_WORKER_EVENT, PM_REMOVE)) {
        EXPECT_EQ(message.wParam, 0u);
        if (std::unique_ptr<WorkerEvent> event = poster.Take(message.lParam)) events.push_back(*event);
    }
    return events;
}

std::vector<std::pair<int32_t, double>> CodesAndValues(const std::vector<WorkerEvent>& events) {
    std::vector<std::pair<int32_t, double>> result;
    for (const WorkerEvent& event : events) result.emplace_back(event.code, event.value);
    return result;
}

TEST(WorkerEventPosterTest, PostsACopyOfTheEventToTheWindow) {
    EventSink sink;
    ASSERT_NE(sink.Window(), nullptr);
    WorkerEventPoster poster;
    std::wstring text = L"卸载失败";
    poster.Post(sink.Window(), 1001, 0.25, text.c_str());
    text = L"changed";
    poster.Post(sink.Window(), 5002, 0.5, nullptr);

    const std::vector<WorkerEvent> events = TakeAllPosted(poster);
    EXPECT_EQ(CodesAndValues(events), (std::vector<std::pair<int32_t, double>>{{1001, 0.25}, {5002, 0.5}}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, L"卸载失败");
    EXPECT_EQ(events[1].text, L"");
    EXPECT_EQ(poster.Held(), 0u);
}

TEST(WorkerEventPosterTest, AGoneWindowGetsNothingAndNothingIsKept) {
    EventSink sink;
    const HWND window = sink.Window();
    sink.Destroy();
    WorkerEventPoster poster;
    poster.Post(window, 5003, 1.0, L"");
    poster.Post(nullptr, 5003, 1.0, L"");
    poster.Post(window, 5002, 0.5, L"");
    EXPECT_TRUE(TakeAllPosted(poster).empty());
    EXPECT_EQ(poster.Held(), 0u);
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

// Whatever another program puts in the message: no address, an address of something else, a
// record just like the poster's, a record of the poster's out of its turn, or one already taken.
TEST(WorkerEventPosterTest, TakesOnlyItsOldestRecordAndNothingElse) {
    EventSink sink;
    ASSERT_NE(sink.Window(), nullptr);
    WorkerEventPoster poster;
    poster.Post(sink.Window(), 5002, 0.5, L"");
    poster.Post(sink.Window(), 1001, 0.0, L"first");
    poster.Post(sink.Window(), 5003, 0.0, L"");
    std::vector<LPARAM> posted;
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_WORKER_EVENT, WM_WORKER_EVENT, PM_REMOVE)) posted.push_back(message.lParam);
    ASSERT_EQ(posted.size(), 3u);

    const auto lookAlike = std::make_unique<WorkerEvent>(WorkerEvent{5003, 1.0, L""});
    const auto notARecord = std::make_unique<std::wstring>(L"not a record");
    for (LPARAM forged : {LPARAM{0}, LPARAM{0x10}, LPARAM{-1}, reinterpret_cast<LPARAM>(notARecord.get()),
                          reinterpret_cast<LPARAM>(lookAlike.get()), posted[2], posted[1]}) {
        EXPECT_EQ(poster.Take(forged), nullptr) << forged;
    }
    EXPECT_EQ(poster.Held(), 3u);

    std::vector<WorkerEvent> taken;
    for (LPARAM real : posted) {
        std::unique_ptr<WorkerEvent> event = poster.Take(real);
        ASSERT_NE(event, nullptr);
        taken.push_back(*event);
        EXPECT_EQ(poster.Take(real), nullptr) << "a record is taken once";
    }
    EXPECT_EQ(CodesAndValues(taken), (std::vector<std::pair<int32_t, double>>{{5002, 0.5}, {1001, 0.0}, {5003, 0.0}}));
    EXPECT_EQ(poster.Held(), 0u);
    EXPECT_EQ(*notARecord, L"not a record");
    EXPECT_EQ(lookAlike->code, 5003);
}

// A window of the test's thread that notes the second parameter of each worker-event message
// dispatched to it, and takes nothing.
class NotingSink {
public:
    NotingSink() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &NotingSink::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);  // fails harmlessly when a test before made it
        owner_.reset(CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        window_ = owner_.get();
        noted_ = &notes_;
    }
    ~NotingSink() {
        owner_.reset();
        noted_ = nullptr;
    }
    NotingSink(const NotingSink&) = delete;
    NotingSink& operator=(const NotingSink&) = delete;

    // The window, still after it is destroyed (another thread may be posting to it then).
    HWND Window() const { return window_; }
    void Destroy() { owner_.reset(); }
    std::deque<LPARAM>& Noted() { return notes_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_WORKER_EVENT && noted_ != nullptr) noted_->push_back(lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static constexpr wchar_t kClassName[] = L"ClearvoTestNotingSink";
    static std::deque<LPARAM>* noted_;
    win32::WindowHandle owner_;
    HWND window_ = nullptr;
    std::deque<LPARAM> notes_;
};

std::deque<LPARAM>* NotingSink::noted_ = nullptr;

// A window that stops taking records holds up the monitor thread at the limit instead of letting
// the records pile up; every event still arrives, in order.
TEST(WorkerEventPosterTest, TheRecordsHeldStayWithinTheLimit) {
    NotingSink sink;
    ASSERT_NE(sink.Window(), nullptr);
    constexpr size_t kLimit = 4;
    constexpr int kEvents = 40;
    WorkerEventPoster poster(kLimit);
    std::atomic<int> posted{0};
    std::thread monitor([&] {
        for (int i = 0; i < kEvents; ++i) {
            poster.Post(sink.Window(), 1001, i, L"");
            ++posted;
        }
    });
    const bool filled = WaitUntil([&] { return poster.Held() == kLimit; }, 30000);
    std::vector<double> values;
    size_t mostHeld = 0;
    while (values.size() < static_cast<size_t>(kEvents) && WaitUntil([&] { return !sink.Noted().empty(); }, 30000)) {
        mostHeld = std::max(mostHeld, poster.Held());
        const LPARAM next = sink.Noted().front();
        sink.Noted().pop_front();
        if (std::unique_ptr<WorkerEvent> event = poster.Take(next)) values.push_back(event->value);
    }
    sink.Destroy();  // a monitor thread still waiting for room stops waiting
    monitor.join();
    EXPECT_TRUE(filled);
    EXPECT_EQ(posted, kEvents);
    EXPECT_EQ(mostHeld, kLimit);
    ASSERT_EQ(values.size(), static_cast<size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) EXPECT_EQ(values[i], i);
}

// The monitor thread does not wait for room in a poster whose window is gone.
TEST(WorkerEventPosterTest, AFullPosterOfAGoneWindowDoesNotWait) {
    EventSink sink;
    WorkerEventPoster poster(1);
    poster.Post(sink.Window(), 1001, 0.0, L"");
    ASSERT_EQ(poster.Held(), 1u);
    sink.Destroy();
    poster.Post(sink.Window(), 5003, 1.0, L"");
    EXPECT_EQ(poster.Held(), 1u);
}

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
