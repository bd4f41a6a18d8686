// A green-screen source whose frame size or rate the engine cannot keep ends the run with the
// failure result; one it can keep is exported at its own size and rate.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>

#include "MattivoJobFixture.h"
#include "testing/PngFixture.h"

namespace mattivo_test {
namespace {

constexpr DWORD kFailure = static_cast<DWORD>(-1);

Rgba GreenWithRedCorner(int, int x, int y) { return x < 2 && y < 2 ? Rgba{210, 30, 30, 255} : Rgba{0, 200, 0, 255}; }

void ExpectFailureWithoutExport(const RunResult& run, MattivoJobFixture& job) {
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, kFailure);
    EXPECT_EQ(run.out, "-------failure-------\r\n");
    EXPECT_FALSE(testing_support::FileExists(job.Output()));
    EXPECT_TRUE(CallsOf(job.Journal(), "rdVEEditMedia").empty());
}

struct SideCase {
    const char* name;
    int width, height;
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class MattivoClipOverTheFrameLimit : public ::testing::TestWithParam<SideCase> {};

// A clip the engine could not compose at its own size is not squeezed into another frame.
TEST_P(MattivoClipOverTheFrameLimit, EndsWithTheFailureResult) {
    MattivoJobFixture job;
    const std::wstring video = job.Path(L"wide.y4m");
    ASSERT_TRUE(WriteY4m(video, GetParam().width, GetParam().height, 1, GreenWithRedCorner));
    ExpectFailureWithoutExport(job.Run({L"-imp", job.Background(), L"-vp", video, L"-out", job.Output(),
                                        L"-progress", job.Progress(), L"-rgb", L"0,200,0"}),
                               job);
}

INSTANTIATE_TEST_SUITE_P(Table, MattivoClipOverTheFrameLimit,
                         ::testing::Values(SideCase{"Wide", 8200, 2}, SideCase{"Tall", 2, 8200}),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

// A picture as the green-screen source may be larger than a frame the engine composes: the
// refused frame size ends the job there, before any scene is built or anything exported.
TEST(MattivoRefusedFrameSize, EndsTheRunBeforeTheExport) {
    MattivoJobFixture job;
    const std::wstring source = job.Path(L"large.png");
    ASSERT_TRUE(testing_support::WriteLargeGreyPng(source, 8194, 4610, 120));  // 16:9 within 0.1: no borders
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", source, L"-out", job.Output(), L"-progress",
                                   job.Progress(), L"-rgb", L"0,200,0"});
    ExpectFailureWithoutExport(run, job);
    const auto frame = CallsOf(job.Journal(), "rdVESetFrameSize");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame.front().args, (std::vector<std::string>{frame.front().args[0], "8194", "4610"}));
    EXPECT_EQ(frame.front().result, "0");
    EXPECT_TRUE(CallsOf(job.Journal(), "rdVECreateScene").empty());
}

// The rate of the "F" parameter of a stream header; 0 when there is none.
double HeaderRate(const std::string& stream) {
    const std::string header = stream.substr(0, stream.find('\n'));
    const size_t at = header.find(" F");
    if (at == std::string::npos) return 0;
    const size_t colon = header.find(':', at);
    if (colon == std::string::npos) return 0;
    return std::stod(header.substr(at + 2, colon - at - 2)) / std::stod(header.substr(colon + 1));
}

struct RateCase {
    const char* name;
    const char* rate;
    int frames;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class MattivoSlowClip : public ::testing::TestWithParam<RateCase> {};

// However slow the clip, the output keeps its rate and so its number of frames.
TEST_P(MattivoSlowClip, KeepsItsRateAndFrames) {
    const RateCase& c = GetParam();
    MattivoJobFixture job;
    const std::wstring video = job.Path(L"slow.y4m");
    ASSERT_TRUE(WriteY4m(video, 32, 18, c.frames, GreenWithRedCorner));
    std::string clip = testing_support::ReadFileBytes(video);
    clip.replace(clip.find("F25:1"), 5, std::string("F") + c.rate);
    ASSERT_TRUE(testing_support::WriteFileBytes(video, clip));

    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", video, L"-out", job.Output(), L"-progress",
                                   job.Progress(), L"-rgb", L"0,200,0"});
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0u) << run.out;
    const std::string rate = c.rate;
    const double expected = std::stod(rate.substr(0, rate.find(':'))) / std::stod(rate.substr(rate.find(':') + 1));
    EXPECT_NEAR(HeaderRate(testing_support::ReadFileBytes(job.Output())), expected, 1e-9);
    EXPECT_EQ(ReadY4mFrame(job.Output(), 0).frameCount, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Table, MattivoSlowClip,
                         ::testing::Values(RateCase{"OneFrameInTenSeconds", "1:10", 1},
                                           RateCase{"JustBelowOneASecond", "99:100", 2},
                                           RateCase{"OneASecond", "1:1", 2}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mattivo_test
