// Mattivo.exe as a process: its arguments, console lines and exact exit codes.
#include <gtest/gtest.h>

#include <windows.h>

#include "HelpText.h"
#include "MattivoJobFixture.h"

namespace mattivo_test {
namespace {

// Exit codes are compared as unsigned 32-bit values, so -2 and -1 read back as 0xFFFFFFFE and
// 0xFFFFFFFF.
constexpr DWORD kMissing = static_cast<DWORD>(-2);
constexpr DWORD kFailure = static_cast<DWORD>(-1);

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    // The search resumes after the inserted text, so a replacement that itself holds the
    // placeholder is not rescanned and the loop ends.
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

struct ConsoleCase {
    const char* name;
    // Placeholders: {png} {video} {out} {progress} {dir} {missing}.
    const wchar_t* arguments;
    DWORD exitCode;
    const char* out;       // standard output; nullptr: the help
    const wchar_t* error;  // expected on standard error; empty: nothing
    const wchar_t* exportResult = nullptr;
};

// Lets gtest show a case by its name instead of its raw bytes.
void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class MattivoConsole : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(MattivoConsole, LinesAndExitCode) {
    const ConsoleCase& c = GetParam();
    MattivoJobFixture job;
    std::wstring arguments = c.arguments;
    // Each placeholder becomes a fixture path in double quotes. {dir} is the fixture folder
    // itself, and {missing} is missing.png inside it.
    ReplaceAll(arguments, L"{png}", L"\"" + job.Background() + L"\"");
    ReplaceAll(arguments, L"{video}", L"\"" + job.GreenVideo() + L"\"");
    ReplaceAll(arguments, L"{out}", L"\"" + job.Output() + L"\"");
    ReplaceAll(arguments, L"{progress}", L"\"" + job.Progress() + L"\"");
    ReplaceAll(arguments, L"{dir}", L"\"" + job.Path(L"") + L"\"");
    ReplaceAll(arguments, L"{missing}", L"\"" + job.Path(L"missing.png") + L"\"");
    Environment environment;
    // The variable is set only for cases that give one; the success cases run without it.
    if (c.exportResult != nullptr) environment.emplace_back(L"SLIDEKERNEL_EXPORT_RESULT", c.exportResult);

    const RunResult run = RunMattivoRaw(arguments, environment);

    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const std::string expectedOut =
        c.out != nullptr ? std::string(c.out)
                         : AnsiBytes(std::wstring(mattivo::kHelpTitle) + L"\r\n" + mattivo::HelpText() + L"\r\n");
    EXPECT_EQ(run.out, expectedOut);
    if (*c.error == L'\0') {
        EXPECT_EQ(run.err, "");
    } else {
        // The message only has to appear somewhere in standard error.
        EXPECT_NE(run.err.find(AnsiBytes(c.error)), std::string::npos) << run.err;
    }
}

// Read these rows by the columns of ConsoleCase. Only an exact lowercase -help as the sole
// argument prints the help and exits 1; no argument, one other argument or -HELP prints nothing
// and exits 0. A malformed number exits 1 with its message on standard error, even when the job is
// otherwise complete. A job with a missing file, a folder in place of a picture, or an option
// lacking its value exits with kMissing. An export result of 0 or 7 in the environment turns
// success into kFailure.
const ConsoleCase kConsoleCases[] = {
    {"NoArgument", L"", 0, "", L""},
    {"Help", L"-help", 1, nullptr, L""},
    {"HelpInCapitalsIsNoHelp", L"-HELP", 0, "", L""},
    {"OneOtherArgument", L"-imp", 0, "", L""},
    {"HelpWithMoreIsNoOption", L"-help x", kMissing, "Missing necessary param!\r\n", L""},
    {"MalformedVolume", L"-vol abc x", 1, "", L"'abc' is not a valid integer value"},
    {"MalformedSize", L"-sz 9.5 x", 1, "", L"'9.5' is not a valid integer value"},
    {"MalformedRatioThoughUnused", L"-ratio 12z x", 1, "", L"'12z' is not a valid integer value"},
    {"MalformedLoop", L"-loop yes x", 1, "", L"'yes' is not a valid integer value"},
    {"MalformedThreshold", L"-threshold 1x5 x", 1, "", L"'1x5' is not a valid floating point value"},
    {"MalformedPositionPart", L"-pos 0.1,0.2,zz,0.4 x", 1, "", L"'zz' is not a valid floating point value"},
    {"MalformedNumberEndsBeforeTheJob", L"-imp {png} -vp {video} -out {out} -progress {progress} -vol 1e2 x", 1, "",
     L"'1e2' is not a valid integer value"},
    {"MalformedRgbPartInsideTheJob", L"-rgb 1,zz,3 -imp {png} -vp {video} -out {out} -progress {progress}", 1, "",
     L"'zz' is not a valid integer value"},
    {"LastElementIsNeverAnOption", L"-imp {png} -vp {video} -out {out} -progress", kMissing,
     "Missing necessary param!\r\n", L""},
    {"FolderIsNoPicture", L"-imp {dir} -vp {video} -out {out} -progress {progress}", kMissing,
     "Missing necessary param!\r\n", L""},
    {"MissingPictureIsDropped", L"-imp {missing} -vp {video} -out {out} -progress {progress}", kMissing,
     "Missing necessary param!\r\n", L""},
    {"MissingVideoIsDropped", L"-imp {png} -vp {missing} -out {out} -progress {progress}", kMissing,
     "Missing necessary param!\r\n", L""},
    {"NoProgressPath", L"-vp {video} -imp {png} -out {out}", kMissing, "Missing necessary param!\r\n", L""},
    {"Success", L"-imp {png} -vp {video} -out {out} -progress {progress}", 0, "-------success-------\r\n", L""},
    {"OptionsInAnyCase", L"-IMP {png} -Vp {video} -OUT {out} -Progress {progress}", 0, "-------success-------\r\n",
     L""},
    {"ExportFailed", L"-imp {png} -vp {video} -out {out} -progress {progress}", kFailure, "-------failure-------\r\n",
     L"", L"0"},
    {"ExportResultOtherThanOne", L"-imp {png} -vp {video} -out {out} -progress {progress}", kFailure,
     "-------failure-------\r\n", L"", L"7"},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoConsole, ::testing::ValuesIn(kConsoleCases),
                         [](const ::testing::TestParamInfo<ConsoleCase>& info) { return info.param.name; });

TEST(MattivoHelpText, ThirteenLinesOfPaddedOptions) {
    const std::wstring help = mattivo::HelpText();
    std::vector<std::wstring> lines;
    for (size_t start = 0;;) {
        const size_t end = help.find(L"\r\n", start);
        // substr with npos takes the rest, so the text after the last CR LF counts as a line too.
        lines.push_back(help.substr(start, end - start));
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], L"参数表:");
    const wchar_t* options[] = {L"-imp", L"-vp",    L"-bp",    L"-rgb", L"-threshold", L"-loop",
                                L"-vol", L"-sz",    L"-ratio", L"-pos", L"-out",       L"-progress"};
    for (size_t i = 0; i < 12; ++i) {
        std::wstring padded = options[i];
        padded.resize(12, L' ');
        // Each option line is indented by four blanks and the option is padded to 12 characters,
        // which puts the arrow at characters 16 to 19.
        EXPECT_EQ(lines[i + 1].substr(0, 20), L"    " + padded + L"--->") << i;
    }
    EXPECT_EQ(lines[4], L"    -rgb        --->指定rgb颜色分量（输入示例\"155,155,155\"）");
    EXPECT_EQ(lines[6], L"    -loop       --->BGM是否循环？（0 or 1，默认为1）");
}

TEST(MattivoArguments, QuotedPathsWithBlanksArriveWhole) {
    MattivoJobFixture job;
    const std::wstring folder = job.Path(L"my media 文件");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring picture = folder + L"\\back ground.png";
    ASSERT_TRUE(WritePng(picture, 8, 8, [](int, int) { return Rgba{1, 2, 3, 255}; }));
    // RunMattivo quotes each path because each holds blanks. The recorded rdVESceneAddMedia and
    // rdVESetOutPath calls must show the whole paths, in UTF-8 and double quotes, including the
    // non-ASCII folder name.
    const RunResult run = job.Run({L"-imp", picture, L"-vp", job.GreenVideo(), L"-out", folder + L"\\out put.y4m",
                                   L"-progress", folder + L"\\pro gress.txt"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    const auto media = CallsOf(job.Journal(), "rdVESceneAddMedia");
    ASSERT_FALSE(media.empty());
    EXPECT_EQ(media.front().args[1], "\"" + Utf8(picture) + "\"");
    EXPECT_EQ(job.OnlyCall("rdVESetOutPath")[1], "\"" + Utf8(folder + L"\\out put.y4m") + "\"");
    EXPECT_TRUE(testing_support::FileExists(folder + L"\\pro gress.txt"));
}

}  // namespace
}  // namespace mattivo_test
