// The steps Mattivo traces to the debug output, caught by acting as its debugger.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "MattivoJobFixture.h"
#include "testing/PngFixture.h"

namespace mattivo_test {
namespace {

// Every expected trace appears, in this order, among the caught ones. Wine may pass wide
// debug strings on in the ANSI code page, so both sides are compared there.
void ExpectTracesInOrder(const std::vector<std::wstring>& caught, const std::vector<std::wstring>& expected) {
    size_t next = 0;
    for (const std::wstring& trace : expected) {
        const std::string wanted = AnsiBytes(trace);
        while (next < caught.size() && AnsiBytes(caught[next]) != wanted) ++next;
        ASSERT_LT(next, caught.size()) << "missing or out of order: " << wanted;
        ++next;
    }
}

// How many caught traces name the engine call `call` (an ASCII name, which every code page keeps).
size_t Naming(const std::vector<std::wstring>& caught, const std::wstring& call) {
    return static_cast<size_t>(std::count_if(caught.begin(), caught.end(), [&](const std::wstring& trace) {
        return trace.find(call) != std::wstring::npos;
    }));
}

TEST(MattivoTraces, EveryStepOfTheJob) {
    MattivoJobFixture job;
    const std::wstring music = job.Path(L"music.wav");
    ASSERT_TRUE(WriteWav(music, 200));
    const std::vector<std::wstring> arguments = job.Arguments({L"-rgb", L"0,200,0", L"-bp", music});
    const RunResult run = job.Run(arguments, {}, true);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0u);

    std::vector<std::wstring> expected;
    for (size_t i = 0; i < arguments.size(); ++i) {
        expected.push_back(L"参数" + std::to_wstring(i) + L"---" + arguments[i]);
        if (i > 0 && arguments[i - 1] == L"-vp") expected.insert(expected.end() - 1, arguments[i]);
    }
    const std::vector<std::wstring> steps = {
        L"rdVEVirtualVideoCreate",
        L"EXIT CreateVirualVideo",
        L"虚拟视频创建成功",
        L"背景图输入目录:" + job.Background(),
        L"rdVESetMediaDisplayMode 返回值:1",
        L"rdVESetMediaTimeLine 返回值:1",
        L"rdVEAddScene 返回值:1",
        L"绿幕视频输入目录:" + arguments[3],
        L"rdVEAddScene 返回值:1",
        L"rdVESetOutPath 返回值:1",
        L"输出目录:" + job.Output(),
        L"rdVEEditMedia---启动获取进度的线程",
        L"rdVEEditMedia---线程启动完成，开始编辑",
        L"rdVEEditMedia 返回值:1",
    };
    expected.insert(expected.end(), steps.begin(), steps.end());
    ExpectTracesInOrder(run.traces, expected);
}

TEST(MattivoTraces, MissingVideoIsTraced) {
    MattivoJobFixture job;
    const std::wstring missing = job.Path(L"missing.y4m");
    const RunResult run = job.Run({L"-vp", missing, L"-imp", job.Background()}, {}, true);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(-2));
    ExpectTracesInOrder(run.traces, {L"参数0----vp", missing, L"视频不存在", L"参数1---" + missing});
}

// A background or green-screen video that the engine refuses ends the job before the export,
// with a trace that names the refused input.
TEST(MattivoTraces, RefusedInputsAreTraced) {
    for (const bool backgroundRefused : {true, false}) {
        MattivoJobFixture job;
        const std::wstring unreadable = job.Path(L"unreadable.bin");
        ASSERT_TRUE(testing_support::WriteFileBytes(unreadable, "neither a picture nor a video"));
        const std::vector<std::wstring> arguments = {
            L"-imp", backgroundRefused ? unreadable : job.Background(), L"-vp", backgroundRefused ? job.GreenVideo() : unreadable,
            L"-out", job.Output(), L"-progress", job.Progress(), L"-rgb", L"0,200,0"};
        const RunResult run = job.Run(arguments, {}, true);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
        ExpectTracesInOrder(run.traces, {backgroundRefused ? L"背景图无法读取" : L"绿幕视频无法读取"});
        EXPECT_TRUE(CallsOf(job.Journal(), "rdVEEditMedia").empty());
    }
}

// A step of the background scene that the engine refuses ends the job before the export. The
// step's trace, which shows its result whatever it is, is the one trace of the refusal.
TEST(MattivoTraces, ARefusedBackgroundStepIsTracedOnce) {
    for (const wchar_t* name : {L"rdVESetMediaDisplayMode", L"rdVESetMediaTimeLine", L"rdVEAddScene"}) {
        const std::wstring call = name;
        MattivoJobFixture job;
        const RunResult run = job.Run(job.Arguments({L"-rgb", L"0,200,0"}), {{L"SLIDEKERNEL_REFUSE", call}}, true);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
        ExpectTracesInOrder(run.traces, {L"虚拟视频创建成功", call + L" 返回值:0"});
        EXPECT_EQ(Naming(run.traces, call), 1u) << Utf8(call);
        EXPECT_TRUE(CallsOf(job.Journal(), "rdVEEditMedia").empty());
    }
}

struct RefusedFrameCase {
    const char* name;
    int width, height;  // of the green-screen picture
    const wchar_t* aspect;  // "-sz"
    const char* refused;
    const wchar_t* refusedByTest;  // SLIDEKERNEL_REFUSE
};

void PrintTo(const RefusedFrameCase& c, std::ostream* os) { *os << c.name; }

class MattivoRefusedFrame : public ::testing::TestWithParam<RefusedFrameCase> {};

// The frame size, or the borders that fit the picture to it, refused by the engine: traced
// once, with the frame's text for either, and the job ends before any scene is built.
TEST_P(MattivoRefusedFrame, IsTracedOnceWithTheFramesText) {
    const RefusedFrameCase& c = GetParam();
    MattivoJobFixture job;
    const std::wstring source = job.Path(L"source.png");
    ASSERT_TRUE(testing_support::WriteLargeGreyPng(source, c.width, c.height, 120));
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", source, L"-out", job.Output(), L"-progress",
                                   job.Progress(), L"-rgb", L"0,200,0", L"-sz", c.aspect},
                                  {{L"SLIDEKERNEL_REFUSE", c.refusedByTest}}, true);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
    const auto calls = CallsOf(job.Journal(), c.refused);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().result, "0");
    ExpectTracesInOrder(run.traces, {L"rdVEVirtualVideoCreate", L"rdVESetFrameSize 失败，返回值:0",
                                     L"EXIT CreateVirualVideo"});
    EXPECT_EQ(Naming(run.traces, L"rdVESetFrame"), 1u);
    EXPECT_TRUE(CallsOf(job.Journal(), "rdVECreateScene").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MattivoRefusedFrame,
    ::testing::Values(RefusedFrameCase{"SizeOverTheEnginesSide", 8194, 4610, L"169", "rdVESetFrameSize", L""},
                      // A 10 x 18 frame in the 9:16 shape, with 11 columns of border each side.
                      RefusedFrameCase{"Borders", 32, 18, L"916", "rdVESetFrameAppendBlackSize",
                                       L"rdVESetFrameAppendBlackSize"}),
    [](const ::testing::TestParamInfo<RefusedFrameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mattivo_test
