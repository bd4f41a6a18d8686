// The main window in this process, driven as a user would: real mouse clicks on the shipped
// skin, the stand-in worker beside the test program, the product's files, analytics settings
// and registry key made for each test.
#include "MainWnd.h"
#include "MessageBoxWnd.h"
#include "RegistryFixture.h"
#include "SevenZipKitReader.h"
#include "WndShadow.h"
#include "testing/ChildRun.h"
#include "testing/PeerPath.h"
#include "testing/ProcessWindows.h"
#include "testing/TempFolder.h"
#include "windowkit/LabelUI.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/ProgressUI.h"
#include "windowkit/TabLayoutUI.h"
#include "worker/WorkerEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
using clearvo_test::CreateKeys;
using clearvo_test::KeyExists;

namespace {

constexpr wchar_t kProductKey[] = L"Software\\TarnelSoft\\lumetra";
constexpr DWORD kGuardMs = 60000;

// Moves a file away for the life of the object.
class FileAside {
public:
    explicit FileAside(std::wstring path) : path_(std::move(path)), aside_(path_ + L".aside") {
        MoveFileExW(path_.c_str(), aside_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    ~FileAside() { MoveFileExW(aside_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING); }
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;

private:
    std::wstring path_;
    std::wstring aside_;
};

// Counts the pages the main tab layout is switched to.
class TabSelections : public DuiLib::INotifyUI {
public:
    explicit TabSelections(DuiLib::CControlUI* tabs) : tabs_(tabs) {}
    void OnNotification(DuiLib::TNotifyUI& msg) override {
        if (msg.sType == DuiLib::kNotifyTabSelect && msg.pSender == tabs_) pages.push_back(static_cast<int>(msg.wParam));
    }
    std::vector<int> pages;

private:
    DuiLib::CControlUI* tabs_;
};

// One product installation as the uninstall finds it, and the window over it. The test's
// steps run from inside the window's modal loop, polled every 20 ms, each waiting for its
// condition before it acts.
class MainWindowTest : public ::testing::Test {
protected:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    static void SetUpTestSuite() {
        DuiLib::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        UseSevenZipSkinPackage();
        CWndShadow::RegisterShadowClass(GetModuleHandleW(nullptr));
    }

    void SetUp() override {
        if (KeyExists(kProductKey)) GTEST_SKIP() << "the product key exists outside the test";
        for (const wchar_t* name : {L"inst.ep", L"unins.ep", L"clearvo.ini"}) {
            ASSERT_TRUE(WriteFileBytes(install_ / name, "x"));
        }
        ASSERT_TRUE(CreateDirectoryW((data_ / L"sa").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((data_ / L"sa\\cfg").c_str(), nullptr));
        ASSERT_TRUE(WriteFileBytes(data_ / L"other.txt", "stays"));
        ASSERT_TRUE(WriteFileBytes(SensorIni(), "[a]\r\n"));
        std::string setIni = "[Install]\r\nTNSensorsAnalyticsIni=";
        for (wchar_t c : SensorIni()) setIni += static_cast<char>(c);
        ASSERT_TRUE(WriteFileBytes(install_ / L"set.ini", setIni + "\r\n"));
        ASSERT_TRUE(CreateKeys(kProductKey, {L"", L"Settings\\Recent\\Deep", L"Sensors"}));
    }

    void TearDown() override { clearvo_test::DeleteTree(kProductKey); }

    std::wstring SensorIni() const { return data_ / L"sa\\cfg\\sensors.ini"; }

    void WorkerScript(const std::string& script) { ASSERT_TRUE(WriteFileBytes(install_ / L"script.txt", script)); }

    // Runs the window until it is gone, the steps driving it; false when a step never came.
    bool Run(std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        current_ = this;
        window_ = std::make_unique<CMainWnd>(install_.Path());
        window_->Create(nullptr, L"Lumetra 卸载", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
        EXPECT_NE(window_->GetHWND(), nullptr);
        window_->CenterWindow();
        tabs_ = std::make_unique<TabSelections>(Control(L"mainTabLt"));
        window_->GetPaintManager().AddNotifier(tabs_.get());
        const UINT_PTR poll = SetTimer(nullptr, 0, 20, &MainWindowTest::Poll);
        const UINT_PTR guard = SetTimer(nullptr, 0, kGuardMs, &MainWindowTest::Guard);
        window_->ShowModal();
        KillTimer(nullptr, poll);
        KillTimer(nullptr, guard);
        const bool allSteps = next_ == steps_.size();
        window_.reset();  // waits for the runner, as the program does
        return allSteps;
    }

    DuiLib::CControlUI* Control(const wchar_t* name) const { return window_->FindControl(name); }
    int Page() const { return static_cast<DuiLib::CTabLayoutUI*>(Control(L"mainTabLt"))->GetCurSel(); }
    int Bar() const { return static_cast<DuiLib::CProgressUI*>(Control(L"installPrg"))->GetValue(); }
    bool TitleButtonsShown() const { return Control(L"titleGrpCtn")->IsVisible(); }

    // A real click in the middle of a control of the main window.
    void Click(const wchar_t* name) {
        const RECT& pos = Control(name)->GetPos();
        POINT point{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
        ClientToScreen(window_->GetHWND(), &point);
        ClickAtScreenPoint(point);
    }

    // The own message box over the window, once it is up.
    static HWND MessageBox() {
        HWND box = FindWindowW(L"MessageBox1Wnd", nullptr);
        return box != nullptr && IsWindowVisible(box) ? box : nullptr;
    }
    static std::wstring MessageBoxText(HWND box) {
        auto* object = dynamic_cast<CMessageBoxWnd*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(box, GWLP_USERDATA)));
        return object != nullptr && object->TextLabel() != nullptr ? object->TextLabel()->GetText() : L"<none>";
    }

    TempFolder install_;
    TempFolder data_;
    std::unique_ptr<CMainWnd> window_;
    std::unique_ptr<TabSelections> tabs_;

private:
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        MainWindowTest* test = current_;
        // One step a tick; a step's action may run a nested loop (the message box) that ticks too.
        if (test->busy_ || test->next_ >= test->steps_.size()) return;
        Step& step = test->steps_[test->next_];
        if (!step.ready()) return;
        test->busy_ = true;
        ++test->next_;
        step.act();
        test->busy_ = false;
    }
    static void CALLBACK Guard(HWND, UINT, UINT_PTR, DWORD) {
        if (HWND box = MessageBox()) PostMessageW(box, WM_CLOSE, 0, 0);
        if (current_->window_) current_->window_->Close(1);
    }

    static MainWindowTest* current_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool busy_ = false;
};

MainWindowTest* MainWindowTest::current_ = nullptr;

bool Always() { return true; }

TEST_F(MainWindowTest, TheWholeUninstallFromConfirmToFinish) {
    WorkerScript(
        "out Encode=UTF8\\n\nout Progress=0.0\\n\nsleep 400\nout Progress=0.999\\n\nsleep 400\nout Progress=1.5\\n\nsleep 400\n"
        "out Progress=-0.2\\n\nsleep 400\nout State=Success\\n\nsleep 300\n");
    std::vector<int> barValues;
    std::vector<bool> titleShown;
    // The last look that found the install folder untouched: the window thread had not yet
    // handled the end of the run, so the finish timer, set when it does, started later.
    DWORD lastBeforeDone = 0;
    DWORD finishSeen = 0;
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; },
         [&] {
             EXPECT_EQ(Page(), 0);
             titleShown.push_back(TitleButtonsShown());
             Click(L"uninsBtn");
         }},
        // Every value the bar takes until the clean-up has run.
        {[&] {
             if (barValues.empty() || barValues.back() != Bar()) barValues.push_back(Bar());
             if (!FileExists(install_ / L"inst.ep")) return true;
             lastBeforeDone = GetTickCount();
             return false;
         },
         [&] {
             EXPECT_EQ(Page(), 1);
             titleShown.push_back(TitleButtonsShown());
         }},
        {[&] { return Page() == 2; },
         [&] {
             finishSeen = GetTickCount();
             titleShown.push_back(TitleButtonsShown());
         }},
        // The timer is not to fire again: a second look well after its period.
        {[&] { return GetTickCount() - finishSeen > 1500; }, [&] { Click(L"finishBtn"); }},
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(barValues, (std::vector<int>{0, 99, 100, 0}));
    EXPECT_GE(finishSeen - lastBeforeDone, 950u) << "the finish page follows the end of the run a second later";
    EXPECT_EQ(tabs_->pages, (std::vector<int>{1, 2})) << "each page is selected once";
    EXPECT_EQ(titleShown, (std::vector<bool>{true, false, true}));

    EXPECT_FALSE(FileExists(install_ / L"inst.ep"));
    EXPECT_FALSE(FileExists(install_ / L"unins.ep"));
    EXPECT_TRUE(FileExists(install_ / L"clearvo.ini"));
    EXPECT_FALSE(FileExists(SensorIni()));
    EXPECT_FALSE(FileExists(data_ / L"sa"));
    EXPECT_TRUE(FileExists(data_ / L"other.txt"));
    EXPECT_FALSE(KeyExists(kProductKey));
}

// The own message boxes of this thread that are up.
size_t MessageBoxCount() {
    size_t count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counter) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) == L"MessageBox1Wnd" && IsWindowVisible(window)) ++*reinterpret_cast<size_t*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

struct FailureCase {
    const char* name;
    const char* script;          // nullptr: the worker copy is missing
    const wchar_t* runningName;  // a program of this name runs meanwhile (nullptr: none)
    const wchar_t* boxText;      // nullptr: any text
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class MainWindowFailureTest : public MainWindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MainWindowFailureTest, ShowsTheBoxClosesAndRemovesNothing) {
    const FailureCase& c = GetParam();
    WorkerScript(c.script != nullptr ? c.script : "");
    std::unique_ptr<FileAside> noWorker;
    if (c.script == nullptr) noWorker = std::make_unique<FileAside>(PeerPath(L"lumetra_clearvo_worker.exe"));
    TempFolder programFolder;
    std::unique_ptr<ChildRun> running;
    if (c.runningName != nullptr) {
        const std::wstring program = programFolder / c.runningName;
        ASSERT_TRUE(CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), program.c_str(), FALSE));
        ASSERT_TRUE(WriteFileBytes(programFolder / L"script.txt", "sleep 120000\n"));
        running = std::make_unique<ChildRun>(QuoteArgument(program) + L" /S _?=" + programFolder.Path());
        ASSERT_TRUE(running->Started());
    }
    std::wstring shownText = L"<no box>";
    size_t boxes = 0;
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; }, [&] { Click(L"uninsBtn"); }},
        {[&] { return MessageBox() != nullptr; },
         [&] {
             shownText = MessageBoxText(MessageBox());
             boxes = MessageBoxCount();
             PostMessageW(MessageBox(), WM_CLOSE, 0, 0);
         }},
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(boxes, 1u);
    if (c.boxText != nullptr) {
        EXPECT_EQ(shownText, c.boxText);
    } else {
        EXPECT_NE(shownText, L"<no box>");
    }
    EXPECT_TRUE(FileExists(install_ / L"inst.ep"));
    EXPECT_TRUE(FileExists(install_ / L"unins.ep"));
    EXPECT_TRUE(FileExists(SensorIni()));
    EXPECT_TRUE(KeyExists(kProductKey));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowFailureTest,
    ::testing::Values(FailureCase{"ProductRunning", "out State=Success\\n\n", L"lumetra.exe",
                                  L"卸载程序检测到Lumetra\r\n正在运行，请退出程序后重试"},
                      FailureCase{"WorkerError", "out Encode=UTF8\\n\nout Progress=0.5\\n\nout Error=磁盘空间不足\\n\nsleep 200\n", nullptr,
                                  L"磁盘空间不足"},
                      FailureCase{"WorkerMissing", nullptr, nullptr, nullptr},
                      // Ended half way without a word: by its exit code, or by a crash.
                      FailureCase{"WorkerEndsWith77AfterProgress", "out Progress=0.15\\n\nsleep 200\nexit 77\n",
                                  nullptr, L"安装包卸载失败"},
                      FailureCase{"WorkerCrashesAfterProgress", "out Progress=0.15\\n\nsleep 200\ncrash\n", nullptr,
                                  L"安装包卸载失败"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AProgramNamedInAnotherCaseDoesNotStopTheUninstall) {
    WorkerScript("out State=Success\\n\n");
    TempFolder programFolder;
    const std::wstring program = programFolder / L"Lumetra.exe";
    ASSERT_TRUE(CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(WriteFileBytes(programFolder / L"script.txt", "sleep 120000\n"));
    ChildRun running(QuoteArgument(program) + L" /S _?=" + programFolder.Path());
    ASSERT_TRUE(running.Started());
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; }, [&] { Click(L"uninsBtn"); }},
        {[&] { return Page() == 2; }, [&] { window_->Close(1); }},
    });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(FileExists(install_ / L"inst.ep"));
    EXPECT_FALSE(KeyExists(kProductKey));
}

TEST_F(MainWindowTest, NullAndUnknownWorkerEventsChangeNothing) {
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; },
         [&] {
             PostMessageW(window_->GetHWND(), WM_WORKER_EVENT, 0, 0);
             window_->PostWorkerEvent(4242, 0.5, L"unknown");
             window_->PostWorkerEvent(5001, 0.5, L"");
         }},
        {[&] { return true; },
         [&] {
             // After the events: still the confirm page, the bar untouched, no box.
             EXPECT_EQ(Page(), 0);
             EXPECT_EQ(Bar(), 0);
             EXPECT_EQ(MessageBox(), nullptr);
             Click(L"thinkBtn");
         }},
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(FileExists(install_ / L"inst.ep"));
    EXPECT_TRUE(KeyExists(kProductKey));
    EXPECT_EQ(tabs_->pages, std::vector<int>{});
}

bool PostedMessagesWaiting() { return (HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE) != 0; }

// Any program of the user may post the worker-event message to the window. Whatever its second
// parameter holds - no address at all, or the address of a record just like the runner's that
// the runner did not make - the window neither reads, frees nor acts on it, and the run that
// follows goes through.
TEST_F(MainWindowTest, ForgedWorkerEventsAreIgnoredAndTheRunStillGoesThrough) {
    WorkerScript("out Progress=0.5\\n\nsleep 300\nout State=Success\\n\n");
    // Records that would end or fail the run, or move the bar, were they taken.
    std::vector<std::unique_ptr<WorkerEvent>> lookAlikes;
    lookAlikes.push_back(std::make_unique<WorkerEvent>(WorkerEvent{5003, 1.0, L""}));
    lookAlikes.push_back(std::make_unique<WorkerEvent>(WorkerEvent{1001, 0.0, L"forged"}));
    lookAlikes.push_back(std::make_unique<WorkerEvent>(WorkerEvent{5002, 0.75, L""}));
    const auto notARecord = std::make_unique<std::wstring>(L"not a record");
    int barAfterForgeries = -1;
    int pageAfterForgeries = -1;
    bool boxAfterForgeries = true;
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; },
         [&] {
             const HWND window = window_->GetHWND();
             for (LPARAM bogus : {LPARAM{0x10}, LPARAM{1}, LPARAM{-1}, reinterpret_cast<LPARAM>(notARecord.get())}) {
                 PostMessageW(window, WM_WORKER_EVENT, 0, bogus);
             }
             for (const auto& record : lookAlikes) {
                 PostMessageW(window, WM_WORKER_EVENT, 0, reinterpret_cast<LPARAM>(record.get()));
             }
         }},
        {[&] { return !PostedMessagesWaiting(); },
         [&] {
             barAfterForgeries = Bar();
             pageAfterForgeries = Page();
             boxAfterForgeries = MessageBox() != nullptr;
             Click(L"uninsBtn");
         }},
        {[&] { return Page() == 2; }, [&] { Click(L"finishBtn"); }},
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(barAfterForgeries, 0);
    EXPECT_EQ(pageAfterForgeries, 0);
    EXPECT_FALSE(boxAfterForgeries);
    EXPECT_EQ(*notARecord, L"not a record") << "foreign memory is left alone";
    EXPECT_EQ(lookAlikes[1]->text, L"forged");
    EXPECT_FALSE(FileExists(install_ / L"inst.ep")) << "the real run's clean-up ran";
    EXPECT_FALSE(KeyExists(kProductKey));
}

// Failures that come while the first one's box is up: that box stays the only one, and nothing
// of the run after the failure acts.
TEST_F(MainWindowTest, AFailureIsShownOnceAndLaterEventsOfTheRunAreIgnored) {
    size_t boxes = 0;
    int bar = -1;
    int page = -1;
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; },
         [&] {
             for (int i = 0; i < 40; ++i) {
                 window_->PostWorkerEvent(i % 2 == 0 ? 1001 : 5004, 0.0, L"boom");
             }
             window_->PostWorkerEvent(5002, 0.5, L"");
             window_->PostWorkerEvent(5003, 1.0, L"");
         }},
        // Every event has been handled once the queue holds no more posted messages.
        {[&] { return MessageBox() != nullptr && !PostedMessagesWaiting(); },
         [&] {
             boxes = MessageBoxCount();
             bar = Bar();
             page = Page();
             for (int i = 0; i < 100 && MessageBox() != nullptr; ++i) {
                 SendMessageW(MessageBox(), WM_CLOSE, 0, 0);
             }
         }},
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(boxes, 1u);
    EXPECT_EQ(bar, 0) << "no progress after the failure";
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(FileExists(install_ / L"inst.ep")) << "no clean-up after the failure";
    EXPECT_TRUE(KeyExists(kProductKey));
}

TEST_F(MainWindowTest, GetNewestStartsTheInstallerCopyAndClosesEvenWhenItIsMissing) {
    bool hiddenFirst = false;
    const bool ran = Run({
        {[&] { return IsWindowVisible(window_->GetHWND()) != FALSE; },
         [&] {
             static_cast<DuiLib::CTabLayoutUI*>(Control(L"mainTabLt"))->SelectItem(2);
             hiddenFirst = !Control(L"getNewestBtn")->IsVisible();
             Control(L"getNewestBtn")->SetVisible(true);
         }},
        {Always, [&] { Click(L"getNewestBtn"); }},
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(hiddenFirst) << "the shipped skin hides the button";
    EXPECT_TRUE(FileExists(install_ / L"inst.ep"));
}

}  // namespace
