// Thread names and log lines as a debugger sees them: the peer runs under a debugger of ours.
#include "testing/ChildRun.h"
#include "testing/DebugCapture.h"
#include "testing/PeerPath.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Each wait for the peer to finish under the debugger gives up after 60 seconds.
constexpr DWORD kTimeoutMs = 60000;

// One parsed log line.
struct LogLine {
    // Both ids come from the "<P…>" and "<T…>" tags, parsed as decimal from at least five
    // zero-padded digits.
    DWORD processId;
    DWORD threadId;
    std::wstring time;  // "YYYY-MM-DD hh:mm:ss.mmm" sorts like the moment it names
    std::wstring function;
    std::wstring line;
    std::wstring message;
};

// Only debug strings that match the whole log format become LogLines, and any other string is
// skipped, so the counts the tests assert count log lines alone. The format is
// "<P…><T…><time>(function)<line>: message", and [\s\S]* keeps the message's trailing "\r\n".
std::vector<LogLine> LogLines(const std::vector<DebugString>& strings) {
    // static, so the pattern is compiled once for all calls.
    static const std::wregex format(
        LR"(<P(\d{5,})><T(\d{5,})><(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})>\(([^)]*)\)<(\d{4,})>: ([\s\S]*))");
    std::vector<LogLine> lines;
    for (const DebugString& string : strings) {
        std::wsmatch match;
        if (!std::regex_match(string.text, match, format)) continue;
        // std::stoul drops the padding, so "01234" gives 1234, which can then equal the process
        // and thread ids the capture reports.
        lines.push_back({static_cast<DWORD>(std::stoul(match[1])), static_cast<DWORD>(std::stoul(match[2])),
                         match[3], match[4], match[5], match[6]});
    }
    return lines;
}

// Runs the log peer under DebugCapture and returns its log lines. It uses EXPECT rather than
// ASSERT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<LogLine> RunPeer(const std::wstring& arguments) {
    DebugCapture capture(QuoteArgument(PeerPath(L"clearvo_log_peer.exe")) + L" " + arguments);
    EXPECT_TRUE(capture.Started());
    EXPECT_TRUE(capture.Wait(kTimeoutMs));
    return LogLines(capture.Strings());
}

struct ThreadNameCase {
    const char* name;
    const wchar_t* arguments;
    const char* expectedName;  // nullptr: "t" and the thread id
};

void PrintTo(const ThreadNameCase& c, std::ostream* out) { *out << c.name; }

class ThreadDebugNameTest : public ::testing::TestWithParam<ThreadNameCase> {};

// The peer must run as exactly one process, emit exactly one thread-name notice and log exactly
// two lines, both from that named thread.
TEST_P(ThreadDebugNameTest, NamesTheThreadAndLogsItsBeginAndEnd) {
    const ThreadNameCase& c = GetParam();
    DebugCapture capture(QuoteArgument(PeerPath(L"clearvo_log_peer.exe")) + L" " + c.arguments);
    ASSERT_TRUE(capture.Started());
    ASSERT_TRUE(capture.Wait(kTimeoutMs));
    // Listing() is streamed into the failure message so a wrong process count shows what was
    // captured.
    ASSERT_EQ(capture.Processes().size(), 1u) << capture.Listing();
    EXPECT_EQ(capture.Processes()[0].exitCode, 0u);

    const std::vector<ThreadNameNotice> names = capture.ThreadNames();
    ASSERT_EQ(names.size(), 1u);
    const DWORD threadId = names[0].threadId;
    // Without a given name the thread is called "t" plus its id, e.g. "t5678" for thread 5678.
    EXPECT_EQ(names[0].name, c.expectedName != nullptr ? c.expectedName : "t" + std::to_string(threadId));

    const std::vector<LogLine> lines = LogLines(capture.Strings());
    // "0101" and "0107" are the fixed four-digit source lines of the begin and end lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, L"THREAD BEGIN\r\n");
    EXPECT_EQ(lines[0].line, L"0101");
    EXPECT_EQ(lines[1].message, L"THREAD END\r\n");
    EXPECT_EQ(lines[1].line, L"0107");
    for (const LogLine& line : lines) {
        EXPECT_EQ(line.function, L"Utils::Thread::CallBack");
        EXPECT_EQ(line.processId, capture.ProcessId());
        EXPECT_EQ(line.threadId, threadId) << "logged on the named thread itself";
    }
    // Comparing the stamps as strings works because their zero-padded layout sorts the same way as
    // the moments they name.
    EXPECT_LE(lines[0].time, lines[1].time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadDebugNameTest,
    ::testing::Values(ThreadNameCase{"EmptyName", L"thread", nullptr},
                      ThreadNameCase{"GivenName", L"thread UnInstaller", "UnInstaller"},
                      // The runner's monitor thread, here for a worker that does not exist.
                      ThreadNameCase{"WorkerRunner", L"runner C:\\missing\\worker.exe", "UnInstaller"}),
    [](const ::testing::TestParamInfo<ThreadNameCase>& info) { return std::string(info.param.name); });

// function and line are compared as the exact text the log line carries.
struct CleanupLineCase {
    const char* name;
    const wchar_t* arguments;
    const wchar_t* function;
    const wchar_t* line;
    const wchar_t* message;  // nullptr: "Err:" and a number
};

void PrintTo(const CleanupLineCase& c, std::ostream* out) { *out << c.name; }

class CleanupLogLineTest : public ::testing::TestWithParam<CleanupLineCase> {};

// The clean-up's own functions write their lines with the fixed source line numbers, printed
// with four digits.
TEST_P(CleanupLogLineTest, TheLineCarriesItsFixedSourceLine) {
    const CleanupLineCase& c = GetParam();
    // With a nullptr message the whole message must match "Err:" and digits, so, unlike the fixed
    // messages, it carries no trailing "\r\n".
    const std::vector<LogLine> lines = RunPeer(c.arguments);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, c.function);
    EXPECT_EQ(lines[0].line, c.line);
    if (c.message != nullptr) {
        EXPECT_EQ(lines[0].message, c.message);
    } else {
        EXPECT_TRUE(std::regex_match(lines[0].message, std::wregex(LR"(Err:\d+)"))) << lines[0].message.c_str();
    }
}

// The sensor case passes a quoted empty argument, i.e. an empty path.
INSTANTIATE_TEST_SUITE_P(
    Lines, CleanupLogLineTest,
    ::testing::Values(CleanupLineCase{"KeyNotFound", L"regdel Software\\LumetraTests\\ClearvoNeverMade",
                                      L"Utils::RegOperator::RegDelnodeRecurse", L"0095", L"Key not found\r\n"},
                      // A path that begins with a separator names no key that can be opened.
                      CleanupLineCase{"ErrorOpeningKey", L"regdel \\LumetraTests\\Bad",
                                      L"Utils::RegOperator::RegDelnodeRecurse", L"0099", L"Error opening key.\r\n"},
                      CleanupLineCase{"SensorRemoval", L"sensor \"\"", L"CMainWnd::RemoveSensorIni", L"0587", nullptr}),
    [](const ::testing::TestParamInfo<CleanupLineCase>& info) { return std::string(info.param.name); });

// Local time is read before and after the run and formatted in the stamp's layout, and the line's
// stamp must fall between the two.
TEST(DebugLogTest, TheStampIsTheLocalTimeOfTheLine) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    const std::vector<LogLine> lines = RunPeer(L"regdel Software\\LumetraTests\\ClearvoNeverMade");
    SYSTEMTIME after{};
    GetLocalTime(&after);
    ASSERT_FALSE(lines.empty());
    // 32 characters leave room for the 23-character stamp and its terminator.
    wchar_t first[32];
    wchar_t last[32];
    swprintf(first, 32, L"%04d-%02d-%02d %02d:%02d:%02d.%03d", before.wYear, before.wMonth, before.wDay, before.wHour,
             before.wMinute, before.wSecond, before.wMilliseconds);
    swprintf(last, 32, L"%04d-%02d-%02d %02d:%02d:%02d.%03d", after.wYear, after.wMonth, after.wDay, after.wHour,
             after.wMinute, after.wSecond, after.wMilliseconds);
    EXPECT_LE(std::wstring(first), lines[0].time);
    EXPECT_GE(std::wstring(last), lines[0].time);
}

TEST(CleanupLogTest, AMissingRegistryKeyLogsKeyNotFound) {
    DebugCapture capture(QuoteArgument(PeerPath(L"clearvo_log_peer.exe")) +
                         L" regdel Software\\LumetraTests\\ClearvoNeverMade");
    ASSERT_TRUE(capture.Started());
    ASSERT_TRUE(capture.Wait(kTimeoutMs));
    // A missing key must not fail the peer: it logs "Key not found" and still exits with 0.
    EXPECT_EQ(capture.Processes()[0].exitCode, 0u) << "a missing key counts as removed";
    const std::vector<LogLine> lines = LogLines(capture.Strings());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, L"Utils::RegOperator::RegDelnodeRecurse");
    EXPECT_EQ(lines[0].message, L"Key not found\r\n");
}

// The walk deletes sensors.ini and the then-empty "sa", then fails on root because other.txt is
// still there. That ERROR_DIR_NOT_EMPTY is the one line logged.
TEST(CleanupLogTest, SensorRemovalLogsTheErrorOfTheFolderThatStayed) {
    TempFolder root;
    ASSERT_TRUE(CreateDirectoryW((root / L"sa").c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(root / L"other.txt", "x"));
    ASSERT_TRUE(WriteFileBytes(root / L"sa\\sensors.ini", "[a]"));
    const std::vector<LogLine> lines = RunPeer(L"sensor " + QuoteArgument(root / L"sa\\sensors.ini"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, L"CMainWnd::RemoveSensorIni");
    EXPECT_EQ(lines[0].message, L"Err:" + std::to_wstring(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(FileExists(root / L"sa"));
    EXPECT_TRUE(FileExists(root / L"other.txt"));
}

TEST(CleanupLogTest, SensorRemovalLogsEvenWithNothingToRemove) {
    const std::vector<LogLine> lines = RunPeer(L"sensor \"\"");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, L"CMainWnd::RemoveSensorIni");
    // rfind with position 0 only looks for "Err:" at the start, so this checks the message's
    // prefix.
    EXPECT_EQ(lines[0].message.rfind(L"Err:", 0), 0u);
}

}  // namespace
