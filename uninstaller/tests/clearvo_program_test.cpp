// Clearvo.exe's first start as a user meets it: run under a debugger of ours that follows the
// copy it starts, with the temporary folder pointed into a fresh test folder.
#include "RegistryFixture.h"
#include "SkinSpots.h"
#include "win32/UniqueHandle.h"
#include "UnixLink.h"

#include "testing/ChildRun.h"
#include "testing/DebugCapture.h"
#include "testing/PeerPath.h"
#include "testing/ProcessWindows.h"
#include "testing/TempFolder.h"
#include "testing/WaitUntil.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace testing_support;
using clearvo_test::kUninstallButton;

namespace {

// Bound on each wait here: windows appearing, processes ending and the click loop.
constexpr DWORD kTimeoutMs = 60000;
// The same name Relaunch.cpp gives its work folder; expected copy paths are built from it.
constexpr wchar_t kWorkFolderName[] = L"~TarnelTemp.92482B06FB471E17";

// Sets an environment variable for this test process and the programs it starts.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name) {
        // A value that does not fit in 32768 characters, or an empty one, leaves had_ false, so
        // the destructor deletes the variable instead of restoring it.
        wchar_t old[32768];
        const DWORD length = GetEnvironmentVariableW(name, old, 32768);
        had_ = length > 0 && length < 32768;
        if (had_) old_.assign(old, length);
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name_;
    bool had_ = false;
    std::wstring old_;
};

// Splits by the same platform rules as ParseCommandLine, so the test reads arguments as the copy
// itself would; element 0 is the program.
std::vector<std::wstring> SplitArguments(const std::wstring& commandLine) {
    int count = 0;
    wchar_t** elements = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 0; elements != nullptr && i < count; ++i) arguments.push_back(elements[i]);
    if (elements != nullptr) LocalFree(elements);
    return arguments;
}

// Waits for every debuggee to end, closing the main window that a started copy shows, as its
// user would; gives how many main windows were closed, or -1 when the processes did not end.
int WaitEndingCopies(DebugCapture& capture) {
    int closed = 0;
    const DWORD start = GetTickCount();
    while (!capture.Wait(100)) {
        // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps.
        if (GetTickCount() - start > kTimeoutMs) return -1;
        const std::vector<DebuggeeProcess> processes = capture.Processes();
        // Index 0 is the first start; later entries are what it started, whose main windows are
        // closed.
        for (size_t i = 1; i < processes.size(); ++i) {
            if (processes[i].ended) continue;
            for (HWND window : TopLevelWindowsOf(processes[i].processId, L"mainWnd")) {
                PostMessageW(window, WM_CLOSE, 0, 0);
                // Counted per post, so a window still open on the next 100 ms round counts again;
                // callers only test for at least 0 or 1.
                ++closed;
            }
        }
    }
    return closed;
}

// Path names on Windows compare without case.
bool SameFile(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// How many debuggees ran a program of that file name; Wine's own processes (its desktop, started
// beside the first window) are not counted.
size_t Started(const std::vector<DebuggeeProcess>& processes, const std::wstring& fileName) {
    size_t count = 0;
    for (const DebuggeeProcess& process : processes) {
        const std::wstring& image = process.imagePath;
        const size_t name = image.find_last_of(L"\\/");
        // Compares only the part after the last separator, so "C:\w\a.exe" counts for "a.exe"; a
        // path without a separator compares whole.
        if (SameFile(image.substr(name == std::wstring::npos ? 0 : name + 1), fileName)) ++count;
    }
    return count;
}

// The first debuggee that ran a program of that file name; null when none did.
const DebuggeeProcess* FindStarted(const std::vector<DebuggeeProcess>& processes, const std::wstring& fileName) {
    for (const DebuggeeProcess& process : processes) {
        // A one-element list turns Started into a test of a single process's name.
        if (Started({process}, fileName) != 0) return &process;
    }
    return nullptr;
}

// The debuggees' programs and whether they ended, for a failure's message.
std::string Described(const std::vector<DebuggeeProcess>& processes) {
    std::string text;
    for (const DebuggeeProcess& process : processes) {
        // Each wide character is cut to one byte, which keeps the ASCII test paths readable.
        text += (text.empty() ? "" : "; ") + std::string(process.imagePath.begin(), process.imagePath.end()) +
                (process.ended ? " (ended)" : " (running)");
    }
    return text;
}

class ClearvoFirstStartTest : public ::testing::Test {
protected:
    // Members start in declaration order: root_ exists before temp_ is taken from it, and TMP and
    // TEMP name temp_ before any program starts, so GetTempPathW in the started program lands in
    // this test's folder; both variables are put back before root_ goes.
    ClearvoFirstStartTest()
        : temp_(root_ / L"temp"), tmp_(L"TMP", temp_), tempVariable_(L"TEMP", temp_),
          workFolder_(temp_ + L"\\" + kWorkFolderName) {
        // Only temp_ is made; the work folder under it is left to the program.
        CreateDirectoryW(temp_.c_str(), nullptr);
    }

    // Clearvo.exe and the given payloads in a program folder of `folderName`.
    std::wstring InstallProgram(const std::wstring& folderName, bool worker, bool installer) {
        // program_ is the folder the copy's "-instdir" must name.
        program_ = root_ / folderName;
        CreateDirectoryW(program_.c_str(), nullptr);
        CopyFileW(DistPath(L"Clearvo.exe").c_str(), (program_ + L"\\Clearvo.exe").c_str(), FALSE);
        // Short marker texts let each work copy be matched to its source by its bytes.
        if (worker) WriteFileBytes(program_ + L"\\clearvo.ep", "worker payload");
        if (installer) WriteFileBytes(program_ + L"\\inst.ep", "installer payload");
        // Quoted so a folder with blanks stays one argument.
        return QuoteArgument(program_ + L"\\Clearvo.exe");
    }

    std::wstring WorkCopy(const wchar_t* name) const { return workFolder_ + L"\\" + name; }
    const TempFolder& Root() const { return root_; }

    TempFolder root_;
    std::wstring temp_;
    ScopedEnvironment tmp_;
    ScopedEnvironment tempVariable_;
    std::wstring workFolder_;
    std::wstring program_;
};

// A start's own command line and the arguments its copy must get after the program folder; own
// arguments are passed on unchanged, whatever they hold.
struct FirstStartCase {
    const char* name;
    const wchar_t* folderName;
    const wchar_t* arguments;
    std::vector<std::wstring> copyArguments;  // after "-instdir=<program folder>"
};

// Lets gtest show a case by its name.
void PrintTo(const FirstStartCase& c, std::ostream* out) { *out << c.name; }

class ClearvoRelaunchTest : public ClearvoFirstStartTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(ClearvoRelaunchTest, CopiesThePayloadsAndItselfAndStartsTheCopy) {
    const FirstStartCase& c = GetParam();
    const std::wstring command = InstallProgram(c.folderName, true, true);
    DebugCapture capture(command + c.arguments, true);
    ASSERT_TRUE(capture.Started());
    // At least one main window of the copy was closed, so the copy ran as far as its window.
    ASSERT_GE(WaitEndingCopies(capture), 1) << "the copy shows the main window\n" << capture.Listing();

    const std::vector<DebuggeeProcess> processes = capture.Processes();
    // Two processes: the first start and the program copy; nothing else, the worker copy included,
    // is started.
    ASSERT_EQ(processes.size(), 2u) << "the first start starts exactly its copy\n" << capture.Listing();
    EXPECT_EQ(processes[0].exitCode, 0u);
    EXPECT_TRUE(SameFile(processes[1].imagePath, WorkCopy(L"lumetra_un_asa.exe"))) << processes[1].imagePath;
    EXPECT_EQ(processes[1].exitCode, 0u);
    std::vector<std::wstring> arguments = SplitArguments(processes[1].commandLine);
    ASSERT_GE(arguments.size(), 2u) << processes[1].commandLine;
    // Drops the program path so only the parameters are compared.
    arguments.erase(arguments.begin());
    // BuildRelaunchParameters quotes RemoveFileSpec of the program path and the split takes the
    // quotes off again: "<root>\P\x.exe" gives "-instdir=<root>\P".
    std::vector<std::wstring> expected{L"-instdir=" + program_};
    expected.insert(expected.end(), c.copyArguments.begin(), c.copyArguments.end());
    EXPECT_EQ(arguments, expected) << processes[1].commandLine;

    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_clearvo_worker.exe")), "worker payload");
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_inst.exe")), "installer payload");
    // The program copy matches the program in DistPath byte for byte.
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_un_asa.exe")), ReadFileBytes(DistPath(L"Clearvo.exe")));
}

// In EmptyInstallFolderAndOwnArguments the copy gets "-instdir=<folder>" and then "-instdir="; its
// ParseCommandLine keeps the first, so the folder wins. In InstdirInOtherCase the key differs by
// case and so is only passed on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearvoRelaunchTest,
    ::testing::Values(FirstStartCase{"NoArgument", L"Lumetra", L"", {}},
                      FirstStartCase{"FolderWithBlanks", L"Program Files Lumetra", L"", {}},
                      FirstStartCase{"EmptyInstallFolderAndOwnArguments", L"Lumetra",
                                     L" -instdir= -downloadurl=http://h/x", {L"-instdir=", L"-downloadurl=http://h/x"}},
                      FirstStartCase{"InstdirInOtherCase", L"Lumetra", L" -InstDir=C:\\elsewhere",
                                     {L"-InstDir=C:\\elsewhere"}}),
    [](const ::testing::TestParamInfo<FirstStartCase>& info) { return std::string(info.param.name); });

// Whatever an earlier run or another program left there is gone, the copies are fresh.
TEST_F(ClearvoFirstStartTest, AnOldWorkFolderIsMadeAnewHoldingOnlyFreshCopies) {
    // The work folder already exists with three stale copies, a planted library and a subfolder,
    // as an earlier run or another program could leave it.
    CreateDirectoryW(workFolder_.c_str(), nullptr);
    for (const wchar_t* name : {L"lumetra_clearvo_worker.exe", L"lumetra_inst.exe", L"lumetra_un_asa.exe"}) {
        ASSERT_TRUE(WriteFileBytes(WorkCopy(name), "stale copy from an earlier run"));
    }
    // A read-only worker copy could not be written over in place; finding the payload's bytes
    // there shows the folder was made anew.
    ASSERT_TRUE(SetFileAttributesW(WorkCopy(L"lumetra_clearvo_worker.exe").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteFileBytes(WorkCopy(L"version.dll"), "planted"));
    ASSERT_TRUE(CreateDirectoryW(WorkCopy(L"sub").c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(WorkCopy(L"sub\\planted.txt"), "planted"));
    DebugCapture capture(InstallProgram(L"Lumetra", true, true), true);
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();
    const std::vector<DebuggeeProcess> processes = capture.Processes();
    ASSERT_EQ(Started(processes, L"lumetra_un_asa.exe"), 1u) << Described(processes);
    // Exactly one program copy was started, and from the work folder's own name, not a suffixed
    // one.
    EXPECT_TRUE(SameFile(FindStarted(processes, L"lumetra_un_asa.exe")->imagePath, WorkCopy(L"lumetra_un_asa.exe")));
    // Only the three copies remain: the planted library and the subfolder went with the old
    // folder.
    EXPECT_EQ(FileNames(workFolder_),
              (std::vector<std::wstring>{L"lumetra_clearvo_worker.exe", L"lumetra_inst.exe", L"lumetra_un_asa.exe"}));
    EXPECT_FALSE(FileExists(WorkCopy(L"sub")));
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_clearvo_worker.exe")), "worker payload");
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_inst.exe")), "installer payload");
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_un_asa.exe")), ReadFileBytes(DistPath(L"Clearvo.exe")));
}

// A link under the folder's name (a junction on Windows; Wine follows a Unix link alike) would
// have the elevated program write its copies where the link leads and start them from there.
TEST_F(ClearvoFirstStartTest, ALinkInTheWorkFoldersPlaceIsNeverWrittenThrough) {
    // A folder outside the work folder's name holds a file to keep and a planted worker, both
    // checked unchanged at the end.
    const std::wstring outside = root_ / L"outside";
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(outside + L"\\keep.txt", "kept"));
    ASSERT_TRUE(WriteFileBytes(outside + L"\\lumetra_clearvo_worker.exe", "planted worker"));
    // Makes the work folder's name a Unix link to `outside`; outside Wine MakeUnixLink gives false
    // and the test stops here.
    ASSERT_TRUE(clearvo_test::MakeUnixLink(workFolder_, outside));
    DebugCapture capture(InstallProgram(L"Lumetra", true, true), true);
    ASSERT_GE(WaitEndingCopies(capture), 1) << "the copy shows the main window";

    // The outside folder keeps exactly its two files and their bytes: nothing was copied, replaced
    // or deleted through the link.
    EXPECT_EQ(FileNames(outside), (std::vector<std::wstring>{L"keep.txt", L"lumetra_clearvo_worker.exe"}));
    EXPECT_EQ(ReadFileBytes(outside + L"\\keep.txt"), "kept");
    EXPECT_EQ(ReadFileBytes(outside + L"\\lumetra_clearvo_worker.exe"), "planted worker");
    const std::vector<DebuggeeProcess> processes = capture.Processes();
    ASSERT_EQ(Started(processes, L"lumetra_un_asa.exe"), 1u) << Described(processes);
    // Started from a fresh folder beside the link, or under the name itself once the link is gone.
    const std::wstring copy = FindStarted(processes, L"lumetra_un_asa.exe")->imagePath;
    const std::wstring folder = copy.substr(0, copy.find_last_of(L'\\'));
    // The folder must begin with the work folder's name, which also admits a suffixed name such as
    // "<work folder>.3".
    EXPECT_EQ(_wcsnicmp(folder.c_str(), workFolder_.c_str(), workFolder_.size()), 0) << copy;
    // The folder the copy ran from is a real folder, not a link.
    EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << copy;
    // The worker beside the started copy is the fresh payload, not the planted one.
    EXPECT_EQ(ReadFileBytes(folder + L"\\lumetra_clearvo_worker.exe"), "worker payload");
}

TEST_F(ClearvoFirstStartTest, SettingsFileNamesOtherPayloadsAndAMissingInstallerIsNoMatter) {
    const std::wstring command = InstallProgram(L"Lumetra", false, false);
    // The settings file renames both payloads; only w.bin exists, so the installer copy fails
    // while the worker copy succeeds.
    WriteFileBytes(program_ + L"\\clearvo.ini", "[UnInstall]\r\nUninstallName=w.bin\r\nInstallName=i.bin\r\n");
    WriteFileBytes(program_ + L"\\w.bin", "other worker");
    DebugCapture capture(command, true);
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();
    // Two processes and no box: a worker copy was made, so the question is never asked.
    EXPECT_EQ(capture.Processes().size(), 2u) << "no message, the copy is started\n" << capture.Listing();
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_clearvo_worker.exe")), "other worker");
    // A failed installer copy leaves no file and does not stop the run.
    EXPECT_FALSE(FileExists(WorkCopy(L"lumetra_inst.exe")));
}

// Declared ahead so NoWorkFolderCase's function type can name the fixture.
class ClearvoNoWorkFolderTest;

struct NoWorkFolderCase {
    const char* name;
    // Gives the temporary folder for the run; may hold what the case needs under `test`'s root.
    std::function<std::wstring(ClearvoNoWorkFolderTest& test)> temp;
};

void PrintTo(const NoWorkFolderCase& c, std::ostream* out) { *out << c.name; }

// Root is made public so the case lambdas, which are no members, can reach it; held_ is public for
// the same reason.
class ClearvoNoWorkFolderTest : public ClearvoFirstStartTest, public ::testing::WithParamInterface<NoWorkFolderCase> {
public:
    using ClearvoFirstStartTest::Root;
    // Kept open without sharing delete until the test ends, as a copy of an earlier run that
    // still runs keeps its file: the folder holding it cannot be removed.
    std::vector<win32::UniqueHandle> held_;
};

// Without a work folder of its own the first start copies nothing anywhere, the current directory
// included (an old worker copy there is neither replaced nor run), says so in its own box and
// ends with -1.
TEST_P(ClearvoNoWorkFolderTest, FailsInItsOwnBoxAndCopiesNothing) {
    // The case's folder stands in for the fixture's TMP and TEMP; these locals are destroyed
    // first, so the fixture's values come back before its own restore.
    const std::wstring temp = GetParam().temp(*this);
    ScopedEnvironment tmp(L"TMP", temp);
    ScopedEnvironment tempVariable(L"TEMP", temp);
    const std::wstring current = root_ / L"current";
    ASSERT_TRUE(CreateDirectoryW(current.c_str(), nullptr));
    const std::wstring staleWorker = current + L"\\lumetra_clearvo_worker.exe";
    // A real worker program in the current directory: a run that fell back there would replace or
    // start it, which the checks below rule out.
    ASSERT_TRUE(CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), staleWorker.c_str(), FALSE));
    DebugCapture capture(InstallProgram(L"Lumetra", true, true), true, current);
    ASSERT_TRUE(capture.Started());
    // The program's own failure box, of class MessageBox1Wnd, not the #32770 dialog that asks
    // about a missing worker.
    const HWND box = WaitForWindowOf(capture.ProcessId(), L"MessageBox1Wnd", kTimeoutMs);
    ASSERT_NE(box, nullptr) << Described(capture.Processes());
    PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();

    const std::vector<DebuggeeProcess> processes = capture.Processes();
    // Only the first start ran; no copy was started.
    ASSERT_EQ(processes.size(), 1u) << Described(processes);
    // -1 reads back as the DWORD 0xFFFFFFFF.
    EXPECT_EQ(processes[0].exitCode, static_cast<DWORD>(-1));
    EXPECT_EQ(FileNames(current), std::vector<std::wstring>{L"lumetra_clearvo_worker.exe"});
    EXPECT_EQ(ReadFileBytes(staleWorker), ReadFileBytes(PeerPath(L"clearvo_test_worker.exe")));
    for (const wchar_t* copy : {L"lumetra_clearvo_worker.exe", L"lumetra_inst.exe", L"lumetra_un_asa.exe"}) {
        EXPECT_FALSE(FileExists(program_ + L"\\" + copy)) << "nothing beside the program either";
        EXPECT_FALSE(FileExists(temp + L"\\" + kWorkFolderName + L"\\" + copy));
    }
}

// A folder of exactly `length` characters under `root`, made.
std::wstring FolderOfLength(const std::wstring& root, size_t length) {
    // Root, a separator and filler make `length` characters: a 40-character root and length 220
    // give 179 'l's. Needs `length` above root.size().
    const std::wstring folder = root + L"\\" + std::wstring(length - root.size() - 1, L'l');
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Each case stops GetTempWorkFolder at a different check: a file or a missing parent leaves no
// folder to make the work folder in, 270 filler characters make GetTempPathW report a length past
// MAX_PATH, and at 220 the longest copy path is 276 characters even before any suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearvoNoWorkFolderTest,
    ::testing::Values(
        NoWorkFolderCase{"TempNamesAFile",
                         [](ClearvoNoWorkFolderTest& test) {
                             const std::wstring file = test.Root() / L"tempfile";
                             WriteFileBytes(file, "a file");
                             return file;
                         }},
        // Only the work folder's own level is ever made.
        NoWorkFolderCase{"TempIsMissing",
                         [](ClearvoNoWorkFolderTest& test) { return test.Root() / L"missing\\temp"; }},
        NoWorkFolderCase{"TempLongerThanAnyPath",
                         [](ClearvoNoWorkFolderTest& test) { return test.Root() / std::wstring(270, L'l'); }},
        // The folder is there, but the copies' paths in it would not fit the run's buffers.
        NoWorkFolderCase{"TempTooLongForTheCopies",
                         [](ClearvoNoWorkFolderTest& test) { return FolderOfLength(test.Root().Path(), 220); }},
        NoWorkFolderCase{"EveryNameHeld",
                         [](ClearvoNoWorkFolderTest& test) {
                             const std::wstring temp = test.Root() / L"temp";
                             // Suffix 0 is the bare name and 1 to 99 the suffixed ones; a file
                             // held open without FILE_SHARE_DELETE in each keeps that folder from
                             // being removed.
                             for (int suffix = 0; suffix <= 99; ++suffix) {
                                 const std::wstring name = temp + L"\\" + kWorkFolderName +
                                                           (suffix == 0 ? L"" : L"." + std::to_wstring(suffix));
                                 CreateDirectoryW(name.c_str(), nullptr);
                                 test.held_.emplace_back(CreateFileW((name + L"\\in_use.txt").c_str(),
                                                                     GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                                     CREATE_ALWAYS, 0, nullptr));
                             }
                             return temp;
                         }}),
    [](const ::testing::TestParamInfo<NoWorkFolderCase>& info) { return std::string(info.param.name); });

// A payload name of `length` characters, two folders deep under `top`.
std::wstring LongPayloadName(const wchar_t* top, size_t length) {
    // "wsub" gives a 206-character folder part, so length 259 leaves 53 'b's; `length` must be at
    // least the folder part.
    const std::wstring folders = std::wstring(top) + L"\\" + std::wstring(200, L'a') + L"\\";
    return folders + std::wstring(length - folders.size(), L'b');
}

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

// The two folders of a long payload name under `program`, and a decoy under the name's first
// 259 characters, where a cut name would lead.
void PlaceDecoy(const std::wstring& program, const std::wstring& name) {
    const std::wstring folder = program + L"\\" + name.substr(0, name.find_last_of(L'\\'));
    CreateDirectoryW(folder.substr(0, folder.find_last_of(L'\\')).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    // A read cut to 259 characters, as a 260-character buffer holds, would name this decoy; a
    // 259-character name is its own cut form, so it gets none.
    if (name.size() > 259) {
        ASSERT_TRUE(WriteFileBytes(program + L"\\" + name.substr(0, 259), "decoy"));
    }
}

std::string PayloadSettings(const std::wstring& workerName, const std::wstring& installerName) {
    return "[UnInstall]\r\nUninstallName=" + Narrow(workerName) + "\r\nInstallName=" + Narrow(installerName) + "\r\n";
}

class ClearvoLongPayloadNameTest : public ClearvoFirstStartTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ClearvoLongPayloadNameTest, CopiesTheFilesTheWholeNamesName) {
    const std::wstring command = InstallProgram(L"Lumetra", false, false);
    const std::wstring workerName = LongPayloadName(L"wsub", GetParam());
    const std::wstring installerName = LongPayloadName(L"isub", GetParam());
    // Each payload gets its decoy and then its real file under the whole long name.
    for (const auto& [name, content] : {std::make_pair(workerName, "worker payload"),
                                        std::make_pair(installerName, "installer payload")}) {
        ASSERT_NO_FATAL_FAILURE(PlaceDecoy(program_, name));
        ASSERT_TRUE(WriteFileBytes(program_ + L"\\" + name, content));
    }
    ASSERT_TRUE(WriteFileBytes(program_ + L"\\clearvo.ini", PayloadSettings(workerName, installerName)));
    DebugCapture capture(command, true);
    ASSERT_TRUE(capture.Started());
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();
    // Two processes and no box: both whole names were read, so both payloads were found.
    EXPECT_EQ(capture.Processes().size(), 2u) << "no message, the copy is started\n" << capture.Listing();
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_clearvo_worker.exe")), "worker payload");
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_inst.exe")), "installer payload");
}

// Even 259 takes the second read: in the first 260-character buffer 259 + 1 is not below 260, so
// ReadProfileValue tries again with 520.
INSTANTIATE_TEST_SUITE_P(Lengths, ClearvoLongPayloadNameTest, ::testing::Values(259, 260, 305),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return "Name" + std::to_string(info.param) + "Characters";
                         });

TEST_F(ClearvoFirstStartTest, APayloadNameLongerThanAnyPathIsNeverUsed) {
    const std::wstring command = InstallProgram(L"Lumetra", false, true);
    // 40000 is past ReadProfileValue's 32768-character limit, so the name reads as empty, names
    // the program folder, the worker copy fails and the question comes.
    const std::wstring workerName = LongPayloadName(L"wsub", 40000);
    ASSERT_NO_FATAL_FAILURE(PlaceDecoy(program_, workerName));
    ASSERT_TRUE(WriteFileBytes(program_ + L"\\clearvo.ini", PayloadSettings(workerName, L"inst.ep")));
    DebugCapture capture(command, true);
    ASSERT_TRUE(capture.Started());
    HWND box = WaitForWindowOf(capture.ProcessId(), L"#32770", kTimeoutMs);
    ASSERT_NE(box, nullptr) << "the worker payload is missing";
    EXPECT_EQ(DialogMessageText(box), L"没有找到卸载程序");
    // Cancel ends the first start with -1 before anything else is copied or started.
    ASSERT_TRUE(PressDialogButton(box, IDCANCEL));
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();
    EXPECT_EQ(capture.Processes().size(), 1u) << capture.Listing();
    EXPECT_FALSE(FileExists(WorkCopy(L"lumetra_clearvo_worker.exe")));
}

struct MessageBoxCase {
    const char* name;
    const char* settings;  // nullptr: no settings file, and no worker payload either
    int button;
    DWORD exitCode;
    const wchar_t* copyArgument;  // nullptr: nothing is copied or started after the box
};

void PrintTo(const MessageBoxCase& c, std::ostream* out) { *out << c.name; }

class ClearvoMissingWorkerTest : public ClearvoFirstStartTest, public ::testing::WithParamInterface<MessageBoxCase> {};

TEST_P(ClearvoMissingWorkerTest, AsksAndFollowsTheAnswer) {
    const MessageBoxCase& c = GetParam();
    // Without settings no worker payload is written; with them the default worker payload exists
    // but the settings name an empty worker instead.
    const std::wstring command = InstallProgram(L"Lumetra", c.settings != nullptr, true);
    if (c.settings != nullptr) WriteFileBytes(program_ + L"\\clearvo.ini", c.settings);
    // An own argument the copy must not receive: after OK its parameters are only the fixed test
    // folder.
    DebugCapture capture(command + L" -downloadurl=u", true);
    ASSERT_TRUE(capture.Started());
    HWND box = WaitForWindowOf(capture.ProcessId(), L"#32770", kTimeoutMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), L"温馨提示");
    EXPECT_EQ(DialogMessageText(box), L"没有找到卸载程序");
    // The installer copy is made before the worker copy is tried, so it exists while the box is
    // open.
    EXPECT_EQ(ReadFileBytes(WorkCopy(L"lumetra_inst.exe")), "installer payload") << "copied before the worker";
    ASSERT_TRUE(PressDialogButton(box, c.button));
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();

    const std::vector<DebuggeeProcess> processes = capture.Processes();
    ASSERT_FALSE(processes.empty()) << capture.Listing();
    EXPECT_EQ(processes[0].exitCode, c.exitCode);
    if (c.copyArgument == nullptr) {
        EXPECT_EQ(processes.size(), 1u) << capture.Listing();
        EXPECT_FALSE(FileExists(WorkCopy(L"lumetra_un_asa.exe")));
        return;
    }
    ASSERT_EQ(processes.size(), 2u) << capture.Listing();
    const std::vector<std::wstring> arguments = SplitArguments(processes[1].commandLine);
    // The split drops the quotes of -instdir="Test", leaving the one argument "-instdir=Test".
    EXPECT_EQ(std::vector<std::wstring>(arguments.begin() + 1, arguments.end()),
              std::vector<std::wstring>{c.copyArgument})
        << "the own command line is not passed on";
}

// In EmptyUninstallNameNamesTheFolder the key is present with an empty value, so it reads as ""
// rather than the default name, and an empty name makes the payload path the program folder, which
// cannot be copied as a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearvoMissingWorkerTest,
    ::testing::Values(MessageBoxCase{"CancelEndsWithMinusOne", nullptr, IDCANCEL, static_cast<DWORD>(-1), nullptr},
                      MessageBoxCase{"OkStartsTheCopyForTest", nullptr, IDOK, 0, L"-instdir=Test"},
                      MessageBoxCase{"EmptyUninstallNameNamesTheFolder", "[UnInstall]\r\nUninstallName=\r\n", IDCANCEL,
                                     static_cast<DWORD>(-1), nullptr}),
    [](const ::testing::TestParamInfo<MessageBoxCase>& info) { return std::string(info.param.name); });

constexpr wchar_t kProductKey[] = L"Software\\TarnelSoft\\lumetra";

// The product's key for one test, removed at its end.
class ScopedProductKey {
public:
    // made_ is true only when the key and its Settings subkey were both created.
    ScopedProductKey() : made_(clearvo_test::CreateKeys(kProductKey, {L"", L"Settings"})) {}
    // DeleteTree also removes keys a run may have locked.
    ~ScopedProductKey() { clearvo_test::DeleteTree(kProductKey); }
    ScopedProductKey(const ScopedProductKey&) = delete;
    ScopedProductKey& operator=(const ScopedProductKey&) = delete;
    bool Made() const { return made_; }

private:
    bool made_;
};

// A worker an earlier uninstall left in the work folder would report an uninstall of this one
// that never ran: with no worker payload, the run fails as when no worker can be started.
TEST_F(ClearvoFirstStartTest, WithoutAWorkerPayloadTheRunFailsOnceAndRemovesNothing) {
    // The scoped key deletes the whole tree when it goes, so an existing product key outside the
    // test would be lost.
    if (clearvo_test::KeyExists(kProductKey)) GTEST_SKIP() << "the product key exists outside the test";
    const ScopedProductKey key;
    ASSERT_TRUE(key.Made());
    // A worker copy left from an earlier uninstall stands in the work folder before the run.
    ASSERT_TRUE(CreateDirectoryW(workFolder_.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(PeerPath(L"clearvo_test_worker.exe").c_str(), WorkCopy(L"lumetra_clearvo_worker.exe").c_str(),
                          FALSE));
    DebugCapture capture(InstallProgram(L"Lumetra", false, true), true);
    ASSERT_TRUE(capture.Started());
    const HWND question = WaitForWindowOf(capture.ProcessId(), L"#32770", kTimeoutMs);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessageText(question), L"没有找到卸载程序");
    // OK leads on: the work folder is made anew, so the planted worker is gone, Exists(workerCopy)
    // is false and the program copy starts with -instdir="Test".
    ASSERT_TRUE(PressDialogButton(question, IDOK));

    DWORD copyId = 0;
    // Polled until the capture lists the program copy; its id is kept for the window searches.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<DebuggeeProcess> processes = capture.Processes();
            const DebuggeeProcess* copy = FindStarted(processes, L"lumetra_un_asa.exe");
            if (copy != nullptr) copyId = copy->processId;
            return copyId != 0;
        },
        kTimeoutMs));
    const HWND window = WaitForWindowOf(copyId, L"mainWnd", kTimeoutMs);
    ASSERT_NE(window, nullptr);
    // kUninstallButton is in window coordinates, so the clicks wait until the window has settled
    // in its place.
    ASSERT_TRUE(WaitUntil([&] { return CentredInWorkArea(window); }, kTimeoutMs)) << "settled where the run puts it";
    // Clicks at the button until the copy shows its failure box.
    ASSERT_TRUE(ClickUntil(
        window, kUninstallButton, [&] { return !TopLevelWindowsOf(copyId, L"MessageBox1Wnd").empty(); }, kTimeoutMs))
        << "the run fails; a click there reaches " << DescribeWindowAt(window, kUninstallButton);
    const HWND box = WaitForWindowOf(copyId, L"MessageBox1Wnd", kTimeoutMs);
    ASSERT_NE(box, nullptr);
    // Exactly one box: the run fails once.
    EXPECT_EQ(TopLevelWindowsOf(copyId, L"MessageBox1Wnd").size(), 1u);
    // The product key and its subkey stand: the failed run removed nothing.
    EXPECT_TRUE(clearvo_test::KeyExists(kProductKey)) << "nothing is removed";
    EXPECT_TRUE(clearvo_test::KeyExists(std::wstring(kProductKey) + L"\\Settings"));
    PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_GE(WaitEndingCopies(capture), 0) << capture.Listing();
    const std::vector<DebuggeeProcess> processes = capture.Processes();
    const DebuggeeProcess* copy = FindStarted(processes, L"lumetra_un_asa.exe");
    ASSERT_NE(copy, nullptr);
    // The copy ends normally once its box is closed.
    EXPECT_EQ(copy->exitCode, 0u);
    // The planted worker was never started: the copy had no worker beside it.
    EXPECT_EQ(Started(processes, L"lumetra_clearvo_worker.exe"), 0u) << "no worker was started: " << Described(processes);
    EXPECT_TRUE(clearvo_test::KeyExists(kProductKey));
}

}  // namespace
