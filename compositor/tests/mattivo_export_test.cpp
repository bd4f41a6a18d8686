// Key colour found in real frames, the progress file and a whole composition, through the
// engine and Mattivo.exe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "MattivoJobFixture.h"

namespace mattivo_test {
namespace {

using Strings = std::vector<std::string>;

Strings KeyColour(const MattivoJobFixture& job) {
    const Strings args = job.OnlyCall("rdVESetMediaChromaKey2");
    return args.size() < 5 ? Strings{} : Strings(args.begin() + 2, args.begin() + 5);
}

// Runs the job on a green-screen picture without "-rgb", so the key colour is detected.
Strings DetectedKey(const PixelAt& at, int width = 40, int height = 30) {
    MattivoJobFixture job;
    const std::wstring source = job.Path(L"source.png");
    EXPECT_TRUE(WritePng(source, width, height, at));
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", source, L"-out", job.Output(), L"-progress",
                                   job.Progress()});
    EXPECT_TRUE(run.ended);
    // A still picture lasts no time: its key colour is found and handed over, then the export
    // of a composition of no length fails.
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1)) << run.out;
    return KeyColour(job);
}

TEST(MattivoKeyColour, OneColouredSquareWhateverTheRestHolds) {
    EXPECT_EQ(DetectedKey([](int x, int y) {
                  return (x < 10 && y < 10) ? Rgba{18, 52, 86, 255} : Rgba{0, 200, 0, 255};
              }),
              (Strings{"18", "52", "86"}));
}

TEST(MattivoKeyColour, SixtyPixelsBeatForty) {
    EXPECT_EQ(DetectedKey([](int x, int) { return x < 4 ? Rgba{200, 10, 10, 255} : Rgba{10, 200, 30, 255}; }),
              (Strings{"10", "200", "30"}));
}

TEST(MattivoKeyColour, HundredDifferentColoursGiveOneOfThem) {
    const Strings key = DetectedKey([](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 10 + y), 7, static_cast<uint8_t>(200 - y), 255};
    });
    ASSERT_EQ(key.size(), 3u);
    const int red = std::atoi(key[0].c_str());
    EXPECT_LT(red, 100);
    EXPECT_EQ(key[1], "7");
    EXPECT_EQ(std::atoi(key[2].c_str()), 200 - red % 10);
}

TEST(MattivoKeyColour, AlphaIsIgnored) {
    // 55 pixels of one colour in three alphas beat 45 opaque ones only when alpha is dropped.
    EXPECT_EQ(DetectedKey([](int x, int y) {
                  const int i = x * 10 + y;
                  if (x >= 10 || y >= 10 || i >= 55) return Rgba{255, 0, 0, 255};
                  return Rgba{18, 52, 86, static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 60)};
              }),
              (Strings{"18", "52", "86"}));
}

TEST(MattivoKeyColour, TakenFromTheFrameAtAQuarterOfTheVideo) {
    // Ten frames of 40 ms: a quarter of 400 ms falls inside frame 2.
    const Rgba colours[] = {{200, 30, 30, 255},  {30, 200, 30, 255},  {30, 30, 200, 255}, {200, 200, 30, 255},
                            {30, 200, 200, 255}, {200, 30, 200, 255}, {90, 90, 90, 255},  {250, 250, 250, 255},
                            {120, 60, 0, 255},   {0, 60, 120, 255}};
    MattivoJobFixture job;
    const std::wstring video = job.Path(L"frames.y4m");
    ASSERT_TRUE(WriteY4m(video, 32, 18, 10, [&](int frame, int, int) { return colours[frame]; }));
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", video, L"-out", job.Output(), L"-progress",
                                   job.Progress()});
    ASSERT_TRUE(run.ended);
    const Strings key = KeyColour(job);
    ASSERT_EQ(key.size(), 3u);
    EXPECT_NEAR(std::atoi(key[0].c_str()), 30, 4);
    EXPECT_NEAR(std::atoi(key[1].c_str()), 30, 4);
    EXPECT_NEAR(std::atoi(key[2].c_str()), 200, 4);
}

struct ProgressCase {
    const char* name;
    const wchar_t* sequence;
    std::string before;    // what the file holds before the run
    std::string expected;  // what it holds after
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class MattivoProgressFile : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(MattivoProgressFile, OneLinePerChangedValue) {
    const ProgressCase& c = GetParam();
    MattivoJobFixture job;
    if (!c.before.empty()) {
        ASSERT_TRUE(testing_support::WriteFileBytes(job.Progress(), c.before));
    }
    const RunResult run = job.Run(job.Arguments({L"-rgb", L"0,200,0"}), {{L"SLIDEKERNEL_PROGRESS", c.sequence}});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(testing_support::ReadFileBytes(job.Progress()), c.expected);
}

const ProgressCase kProgressCases[] = {
    {"RepeatsAndZeroLeftOut", L"0,0,35.5,35.5,100", "", "ExportProgress---35.5\r\nExportProgress---100\r\n"},
    {"NegativeAndFraction", L"12.5,-1,100", "",
     "ExportProgress---12.5\r\nExportProgress----1\r\nExportProgress---100\r\n"},
    {"AppendsToEarlierRuns", L"50,100", "ExportProgress---100\r\n",
     "ExportProgress---100\r\nExportProgress---50\r\nExportProgress---100\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoProgressFile, ::testing::ValuesIn(kProgressCases),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

TEST(MattivoProgressFile, MissingFolderWritesNothingAndKeepsTheResult) {
    for (const wchar_t* exportResult : {L"1", L"0"}) {
        MattivoJobFixture job;
        const std::wstring progress = job.Path(L"no such folder\\progress.txt");
        const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", job.GreenVideo(), L"-out", job.Output(),
                                       L"-progress", progress, L"-rgb", L"0,200,0"},
                                      {{L"SLIDEKERNEL_EXPORT_RESULT", exportResult}});
        ASSERT_TRUE(run.ended);
        const bool success = *exportResult == L'1';
        EXPECT_EQ(run.exitCode, success ? 0u : static_cast<DWORD>(-1));
        EXPECT_EQ(run.out, success ? "-------success-------\r\n" : "-------failure-------\r\n");
        EXPECT_FALSE(testing_support::FileExists(job.Path(L"no such folder")));
    }
}

struct RunFileCase {
    const char* name;
    const wchar_t* file;  // the run's file that -progress names
    bool capitals;        // named in capitals rather than as given
    bool outputBefore;    // an earlier output is there
};

void PrintTo(const RunFileCase& c, std::ostream* os) { *os << c.name; }

class MattivoProgressFileIsARunFile : public ::testing::TestWithParam<RunFileCase> {};

// A progress file that is one of the run's inputs, or its output, however spelt, gets no line:
// the input stays as it was, the output holds the video alone, and the export goes on.
TEST_P(MattivoProgressFileIsARunFile, GetsNoLineAndTheExportGoesOn) {
    const RunFileCase& c = GetParam();
    MattivoJobFixture job;
    const std::wstring video = job.GreenVideo();
    const std::wstring music = job.Path(L"music.wav");
    ASSERT_TRUE(WriteWav(music, 200));
    if (c.outputBefore) {
        ASSERT_TRUE(testing_support::WriteFileBytes(job.Output(), "an earlier output"));
    }
    const std::wstring file = job.Path(c.file);
    const std::string before = testing_support::ReadFileBytes(file);
    std::wstring progress = file;
    if (c.capitals) {
        for (size_t i = progress.find_last_of(L'\\') + 1; i < progress.size(); ++i) {
            progress[i] = static_cast<wchar_t>(towupper(progress[i]));
        }
    }
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", video, L"-bp", music, L"-out", job.Output(),
                                   L"-progress", progress, L"-rgb", L"0,200,0"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "-------success-------\r\n");
    if (file == job.Output()) {
        EXPECT_EQ(ReadY4mFrame(job.Output(), 1).frameCount, 2);
        EXPECT_EQ(testing_support::ReadFileBytes(job.Output()).find("ExportProgress"), std::string::npos);
    } else {
        EXPECT_EQ(testing_support::ReadFileBytes(file), before);
        EXPECT_EQ(ReadY4mFrame(job.Output(), 1).frameCount, 2);
    }
}

const RunFileCase kRunFileCases[] = {
    {"Video", L"green.y4m", false, false},
    {"VideoInCapitals", L"green.y4m", true, false},
    {"Background", L"background.png", false, false},
    {"Music", L"music.wav", true, false},
    {"Output", L"out.y4m", false, false},
    {"OutputInCapitals", L"out.y4m", true, false},
    {"EarlierOutput", L"out.y4m", false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoProgressFileIsARunFile, ::testing::ValuesIn(kRunFileCases),
                         [](const ::testing::TestParamInfo<RunFileCase>& info) { return info.param.name; });

// An output in a folder whose path is far longer than MAX_PATH, given in the \\?\ form that
// allows it: the export succeeds and nothing is left beside the output.
TEST(MattivoLongOutputPath, IsWrittenAndNothingIsLeftBehind) {
    MattivoJobFixture job;
    const std::wstring top = L"\\\\?\\" + job.Path(std::wstring(200, L'a'));
    std::vector<std::wstring> folders{top};
    ASSERT_TRUE(CreateDirectoryW(top.c_str(), nullptr));
    for (int level = 1; level < 16; ++level) {
        folders.push_back(folders.back() + L"\\" + std::wstring(200, static_cast<wchar_t>(L'a' + level)));
        ASSERT_TRUE(CreateDirectoryW(folders.back().c_str(), nullptr)) << level;
    }
    const std::wstring& folder = folders.back();
    ASSERT_GT(folder.size(), 3000u);
    const std::wstring output = folder + L"\\o.y4m";
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", job.GreenVideo(), L"-out", output,
                                   L"-progress", job.Progress(), L"-rgb", L"0,200,0"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "-------success-------\r\n");
    EXPECT_EQ(ReadY4mFrame(output, 1).frameCount, 2);
    EXPECT_EQ(testing_support::FileNames(folder), (std::vector<std::wstring>{L"o.y4m"}));
    // Removed by the names made: the tests' tree removal checks each name by its final path,
    // which Wine gives only up to MAX_PATH.
    EXPECT_TRUE(DeleteFileW(output.c_str()));
    for (auto level = folders.rbegin(); level != folders.rend(); ++level) {
        EXPECT_TRUE(RemoveDirectoryW(level->c_str()));
    }
}

int Distance(const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(MattivoComposition, KeyedPixelsShowTheBackground) {
    MattivoJobFixture job;
    const RunResult run = job.Run(job.Arguments({L"-threshold", L"0.3"}));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0u) << run.out;
    const Y4mFrame frame = ReadY4mFrame(job.Output(), 1);
    ASSERT_EQ(frame.width, 32);
    ASSERT_EQ(frame.height, 18);
    EXPECT_EQ(frame.frameCount, 2);
    const Rgba background{20, 40, 220, 255};
    const Rgba foreground{210, 30, 30, 255};
    // Green all round the red square: keyed out, the blue picture shows.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{10, 9}, std::pair{30, 16}, std::pair{20, 1}}) {
        EXPECT_LT(Distance(frame.At(x, y), background), 24) << x << "," << y;
    }
    // The red square stays.
    for (const auto& [x, y] : {std::pair{17, 5}, std::pair{24, 9}, std::pair{31, 13}}) {
        EXPECT_LT(Distance(frame.At(x, y), foreground), 24) << x << "," << y;
    }
    const std::string progress = testing_support::ReadFileBytes(job.Progress());
    EXPECT_GE(progress.size(), 22u);
    EXPECT_EQ(progress.substr(progress.size() - 22), "ExportProgress---100\r\n");
}

}  // namespace
}  // namespace mattivo_test
