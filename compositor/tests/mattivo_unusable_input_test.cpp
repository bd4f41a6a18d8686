// Inputs the engine cannot use, and an output that names an input: the run ends with the
// failure result and leaves every input as it was; and inputs of other depths and shapes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <stb_image_write.h>  // compiled by the shared test support library

#include "MattivoJobFixture.h"
#include "testing/JpegFixture.h"
#include "testing/PngFixture.h"
#include "testing/CaseName.h"

namespace mattivo_test {
namespace {

// Casting -1 to DWORD gives 0xFFFFFFFF, the exit code every failing run below is compared against
// in run.exitCode.
constexpr DWORD kFailure = static_cast<DWORD>(-1);

// The frame index is ignored. Pixels with x from 16 and y from 4 to 13 are red and all others
// green, so a 32 x 18 frame has a 16 x 10 red square on its right. For example, (24, 9) is red and
// (2, 2) is green.
Rgba GreenWithRedSquare(int, int x, int y) {
    return (x >= 16 && y >= 4 && y < 14) ? Rgba{210, 30, 30, 255} : Rgba{0, 200, 0, 255};
}

// The bytes of a 32 x 18 green-screen clip of `frames` frames, 4:4:4.
std::string ClipBytes(MattivoJobFixture& job, int frames) {
    // The clip is written to the job folder and read back as bytes so that cases can edit its
    // header text or cut it before writing it under another name.
    const std::wstring path = job.Path(L"made.y4m");
    EXPECT_TRUE(WriteY4m(path, 32, 18, frames, GreenWithRedSquare));
    return testing_support::ReadFileBytes(path);
}

// An ASSERT here returns only from this helper, not from the calling test. Any file name in the
// job folder that holds ".tmp" anywhere counts as left behind.
void ExpectFailureWithoutOutput(const RunResult& run, MattivoJobFixture& job) {
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, kFailure);
    EXPECT_EQ(run.out, "-------failure-------\r\n");
    EXPECT_FALSE(testing_support::FileExists(job.Output()));
    for (const std::wstring& name : testing_support::FileNames(job.Path(L""))) {
        EXPECT_EQ(name.find(L".tmp"), std::wstring::npos) << "left behind";
    }
}

// A one-frame clip of the given rate.
std::string OneFrameAtRate(MattivoJobFixture& job, const std::string& rate) {
    // This relies on the header written by WriteY4m holding "F25:1". Its five characters are
    // swapped for `rate`, which may be longer, so the rest of the clip shifts along.
    std::string clip = ClipBytes(job, 1);
    clip.replace(clip.find("F25:1"), 5, rate);
    return clip;
}

// Writes the value little-endian, low byte first. For example, 0x00180001 gives the bytes 01 00 18
// 00.
void Put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The first `kept` bytes of a 24-bit BMP of that size: its headers, then black rows.
std::string BmpStart(int width, int height, size_t kept) {
    // Each row is rounded up to a multiple of four bytes. For example, width 5 gives 15 bytes and
    // then 16, while width 4096 gives 12288.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    // The file-size field. For 4096 x 4096 it is 54 + 12288 * 4096 = 50,331,702 bytes, far more
    // than the bytes kept.
    Put32(bmp, 54 + stride * static_cast<uint32_t>(height));
    Put32(bmp, 0);
    // Pixel data starts after the 14-byte file header and the 40-byte info header.
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, static_cast<uint32_t>(width));
    Put32(bmp, static_cast<uint32_t>(height));
    // Planes and bit count are adjacent 16-bit fields, so one little-endian word carries both.
    Put32(bmp, 1 | 24 << 16);  // one plane, 24 bits a pixel
    for (int i = 0; i < 6; ++i) Put32(bmp, 0);  // no compression, sizes and colours unsaid
    // Headers take 54 bytes. A larger `kept` pads with zero bytes, which are black pixels, and a
    // smaller one cuts into the headers.
    bmp.resize(kept, '\0');
    return bmp;
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A 256 x 256 JPEG of colour steps, cut after half its bytes.
std::string HalfAJpeg() {
    std::vector<uint8_t> pixels(256 * 256 * 3);
    // Each byte wraps modulo 256, and i = 0..5 gives 0, 2, 4, 7, 9, 11.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 / 3);
    std::string jpeg;
    stbi_write_jpg_to_func(AppendBytes, &jpeg, 256, 256, 3, pixels.data(), 90);
    // Cutting at half keeps the JPEG headers and drops the second half of the entropy-coded data
    // and the end marker.
    return jpeg.substr(0, jpeg.size() / 2);
}

// The bytes are built from the job so that a case can make a real clip in its folder before
// editing it.
struct VideoCase {
    const char* name;
    std::function<std::string(MattivoJobFixture&)> bytes;
};

// Makes gtest print a case by its name rather than dumping the struct's bytes.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class MattivoUnreadableVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(MattivoUnreadableVideo, EndsWithTheFailureResult) {
    MattivoJobFixture job;
    const std::wstring video = job.Path(L"video.y4m");
    ASSERT_TRUE(testing_support::WriteFileBytes(video, GetParam().bytes(job)));
    // Each case runs twice in the same folder, once with -rgb naming the clip's green and once
    // without it. Both runs must fail and leave no output.
    for (const bool givenColour : {true, false}) {
        std::vector<std::wstring> arguments = {L"-imp", job.Background(), L"-vp",       video,
                                               L"-out", job.Output(),     L"-progress", job.Progress()};
        if (givenColour) arguments.insert(arguments.end(), {L"-rgb", L"0,200,0"});
        ExpectFailureWithoutOutput(job.Run(arguments), job);
    }
}

// HugeWidth gives 1000 bytes for a frame that a 99999 x 18 4:4:4 header says holds 5,399,946.
const VideoCase kVideoCases[] = {
    {"ZeroBytes", [](MattivoJobFixture&) { return std::string(); }},
    {"Text", [](MattivoJobFixture&) { return std::string("not a video at all\r\n"); }},
    {"HeaderWithoutLineEnd", [](MattivoJobFixture&) { return std::string("YUV4MPEG2 W32 H18 F25:1 C444"); }},
    {"HeaderWithoutFrames", [](MattivoJobFixture&) { return std::string("YUV4MPEG2 W32 H18 F25:1 C444\n"); }},
    {"HugeWidth",
     [](MattivoJobFixture&) { return "YUV4MPEG2 W99999 H18 F25:1 C444\nFRAME\n" + std::string(1000, '\x10'); }},
    {"ZeroRateDenominator",
     [](MattivoJobFixture& job) {
         // Two frames, with the rate denominator turned to zero.
         std::string clip = ClipBytes(job, 2);
         clip.replace(clip.find("F25:1"), 5, "F25:0");
         return clip;
     }},
    {"DamagedTenthFrameHeaderOfFifty",
     [](MattivoJobFixture& job) {
         std::string clip = ClipBytes(job, 50);
         size_t tenth = 0;
         // Each search starts one past the previous match, so after ten passes `tenth` is the
         // tenth "FRAME\n" of the fifty.
         for (int i = 0; i < 10; ++i) tenth = clip.find("FRAME\n", tenth + 1);
         // Only five characters are replaced, so the line still ends in '\n' and only the tag is
         // damaged.
         clip.replace(tenth, 5, "FR@ME");
         return clip;
     }},
    {"LastFrameCutOff",
     [](MattivoJobFixture& job) {
         const std::string clip = ClipBytes(job, 5);
         // A 32 x 18 4:4:4 frame is 1728 bytes, so cutting 100 bytes leaves the fifth frame short.
         return clip.substr(0, clip.size() - 100);
     }},
    {"OneFrameIn68Years", [](MattivoJobFixture& job) { return OneFrameAtRate(job, "F1:2147483647"); }},
    {"RateDenominatorPast32Bits", [](MattivoJobFixture& job) { return OneFrameAtRate(job, "F1:4294967297"); }},
    {"SoundWithoutPictures",
     [](MattivoJobFixture& job) {
         // WAV bytes are written under the .y4m name.
         EXPECT_TRUE(WriteWav(job.Path(L"made.wav"), 400));
         return testing_support::ReadFileBytes(job.Path(L"made.wav"));
     }},
};

// gtest test names come from each case's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MattivoUnreadableVideo, ::testing::ValuesIn(kVideoCases),
                         [](const ::testing::TestParamInfo<VideoCase>& info) { return info.param.name; });

struct BackgroundCase {
    const char* name;
    // Returns false when making the file fails, which stops the test at its ASSERT.
    std::function<bool(const std::wstring& path)> write;
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class MattivoUnreadableBackground : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(MattivoUnreadableBackground, EndsWithTheFailureResult) {
    MattivoJobFixture job;
    const std::wstring picture = job.Path(L"picture.png");
    ASSERT_TRUE(GetParam().write(picture));
    const RunResult run = job.Run({L"-imp", picture, L"-vp", job.GreenVideo(), L"-out", job.Output(), L"-progress",
                                   job.Progress(), L"-rgb", L"0,200,0"});
    ExpectFailureWithoutOutput(run, job);
}

const BackgroundCase kBackgroundCases[] = {
    {"Text", [](const std::wstring& path) { return testing_support::WriteFileBytes(path, "not a picture"); }},
    {"CutOffAfterItsHeader",
     [](const std::wstring& path) {
         // A PNG's 8-byte signature and 25-byte IHDR chunk take 33 bytes, so 40 bytes keep the
         // header and 7 bytes of the next chunk. && skips the rewrite when WritePng fails.
         return WritePng(path, 32, 18, [](int x, int) { return Rgba{static_cast<uint8_t>(x), 2, 3, 255}; }) &&
                testing_support::WriteFileBytes(path, testing_support::ReadFileBytes(path).substr(0, 40));
     }},
    {"BmpCutToItsFirstThousandBytes",
     [](const std::wstring& path) { return testing_support::WriteFileBytes(path, BmpStart(4096, 4096, 1000)); }},
    {"JpegCutInHalf", [](const std::wstring& path) { return testing_support::WriteFileBytes(path, HalfAJpeg()); }},
    {"PngDataChunkLongerThanTheFile",
     [](const std::wstring& path) {
         if (!WritePng(path, 16, 8, [](int x, int) { return Rgba{static_cast<uint8_t>(x), 2, 3, 255}; })) return false;
         std::string png = testing_support::ReadFileBytes(path);
         // A chunk's 4-byte big-endian length precedes its type. 0x7FFFFFF0 is 2,147,483,632
         // bytes, far past the file's end.
         png.replace(png.find("IDAT") - 4, 4, "\x7F\xFF\xFF\xF0");
         return testing_support::WriteFileBytes(path, png);
     }},
    {"MorePixelsThanTheEngineDecodes",
     [](const std::wstring& path) { return testing_support::WriteLargeGreyPng(path, 9000, 8000, 90); }},
    // Scans cost a decode of the whole picture each, ten bytes apiece: a 20 KB file of them
    // is refused rather than decoded for a minute.
    {"LargestProgressiveJpegOf2000Scans",
     [](const std::wstring& path) {
         return testing_support::WriteFileBytes(path, testing_support::GreyJpegOfEmptyScans(
                                                          8192, 8192, 2000, testing_support::JpegCoding::Progressive));
     }},
    {"BaselineJpegOf1000Scans",
     [](const std::wstring& path) {
         return testing_support::WriteFileBytes(path, testing_support::GreyJpegOfEmptyScans(
                                                          64, 36, 1000, testing_support::JpegCoding::Baseline));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoUnreadableBackground, ::testing::ValuesIn(kBackgroundCases),
                         [](const ::testing::TestParamInfo<BackgroundCase>& info) { return info.param.name; });

TEST(MattivoUnreadableMusic, TheJobGoesOnWithoutIt) {
    MattivoJobFixture job;
    const std::wstring music = job.Path(L"music.wav");
    ASSERT_TRUE(testing_support::WriteFileBytes(music, "not a sound"));
    // A music file the engine cannot read still lets the run succeed, and the output keeps both
    // frames.
    const RunResult run = job.Run(job.Arguments({L"-rgb", L"0,200,0", L"-bp", music}));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "-------success-------\r\n");
    EXPECT_EQ(ReadY4mFrame(job.Output(), 1).frameCount, 2);
}

// Files of the job's folder other than the journal.
std::vector<std::wstring> FolderFiles(MattivoJobFixture& job) {
    std::vector<std::wstring> names = testing_support::FileNames(job.Path(L""));
    // journal.txt is left out of the comparison of the folder before and after a run.
    names.erase(std::remove(names.begin(), names.end(), L"journal.txt"), names.end());
    return names;
}

struct SameFileCase {
    const char* name;
    const wchar_t* input;  // the file named by -out in another spelling
    // A function pointer, so that the test can tell AsGiven apart by comparing addresses.
    std::wstring (*spelling)(const std::wstring& path);
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

std::wstring AsGiven(const std::wstring& path) { return path; }

std::wstring InCapitals(const std::wstring& path) {
    std::wstring upper = path;
    // Only the file name after the last backslash is upper-cased, since NTFS names differ only in
    // case there. With no backslash, npos + 1 is 0 and the whole string changes.
    const size_t name = upper.find_last_of(L'\\') + 1;
    std::transform(upper.begin() + static_cast<long>(name), upper.end(), upper.begin() + static_cast<long>(name),
                   [](wchar_t ch) { return static_cast<wchar_t>(towupper(ch)); });
    return upper;
}

std::wstring WithForwardSlashes(const std::wstring& path) {
    std::wstring slashes = path;
    // The Windows file API accepts '/' as a separator, so this names the same file.
    std::replace(slashes.begin(), slashes.end(), L'\\', L'/');
    return slashes;
}

std::wstring ThroughDotFolder(const std::wstring& path) {
    const size_t name = path.find_last_of(L'\\');
    // For example, C:\job\a.y4m becomes C:\job\.\a.y4m.
    return path.substr(0, name) + L"\\.\\" + path.substr(name + 1);
}

std::wstring ShortName(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = {};
    // GetShortPathNameW returns 0 on failure and the needed size when the buffer is too small.
    // Either case falls back to the path as given.
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(shortPath) : path;
}

class MattivoOutputOverAnInput : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(MattivoOutputOverAnInput, IsRefusedAndTheInputKept) {
    const SameFileCase& c = GetParam();
    MattivoJobFixture job;
    // Names with spaces, so that a short 8.3 alias differs from the long name.
    const std::wstring video = job.Path(L"green screen clip.y4m");
    ASSERT_TRUE(WriteY4m(video, 32, 18, 10, GreenWithRedSquare));
    const std::wstring music = job.Path(L"background music.wav");
    ASSERT_TRUE(WriteWav(music, 400));
    const std::wstring input = job.Path(c.input);
    const std::string before = testing_support::ReadFileBytes(input);
    const std::vector<std::wstring> filesBefore = FolderFiles(job);

    const std::wstring output = c.spelling(input);
    // Every spelling but AsGiven must differ as a string, or the case would only repeat
    // VideoAsGiven.
    if (c.spelling != AsGiven) {
        EXPECT_NE(output, input);  // the spelling under test is another one
    }
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", video, L"-bp", music, L"-out", output,
                                   L"-progress", job.Path(L"progress.txt"), L"-rgb", L"0,200,0"});

    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, kFailure);
    EXPECT_EQ(run.out, "-------failure-------\r\n");
    EXPECT_EQ(testing_support::ReadFileBytes(input), before);
    std::vector<std::wstring> filesAfter = FolderFiles(job);
    // progress.txt is removed as well, since the run may make it before it refuses.
    filesAfter.erase(std::remove(filesAfter.begin(), filesAfter.end(), L"progress.txt"), filesAfter.end());
    EXPECT_EQ(filesAfter, filesBefore);
}

const SameFileCase kSameFileCases[] = {
    {"VideoAsGiven", L"green screen clip.y4m", AsGiven},
    {"VideoInCapitals", L"green screen clip.y4m", InCapitals},
    {"VideoWithForwardSlashes", L"green screen clip.y4m", WithForwardSlashes},
    {"VideoThroughDotFolder", L"green screen clip.y4m", ThroughDotFolder},
    {"VideoByShortName", L"green screen clip.y4m", ShortName},
    {"Background", L"background.png", InCapitals},
    {"Music", L"background music.wav", ShortName},
};

INSTANTIATE_TEST_SUITE_P(Table, MattivoOutputOverAnInput, ::testing::ValuesIn(kSameFileCases),
                         [](const ::testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

// The sum of absolute RGB differences, with alpha ignored. For example, {20,40,220} against
// {0,40,220} gives 20.
int Distance(const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class MattivoDeepClip : public ::testing::TestWithParam<const char*> {};

// Clips of more than 8 bits a sample are keyed like any other: the red square stays and the
// green around it shows the background.
TEST_P(MattivoDeepClip, IsKeyedOverTheBackground) {
    MattivoJobFixture job;
    const std::wstring video = job.Path(L"deep.y4m");
    // The parameter is passed to WriteY4m as the clip's colour-space tag, with 10-bit sampling at
    // three subsamplings and 16-bit at 4:4:4.
    ASSERT_TRUE(WriteY4m(video, 32, 18, 2, GreenWithRedSquare, GetParam()));
    // No -rgb is given, only -threshold.
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", video, L"-out", job.Output(), L"-progress",
                                   job.Progress(), L"-threshold", L"0.3"});
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0u) << run.out;
    const Y4mFrame frame = ReadY4mFrame(job.Output(), 1);
    ASSERT_EQ(frame.width, 32);
    EXPECT_EQ(frame.frameCount, 2);
    // (2, 2) lies in the green area and (24, 9) inside the red square. Each must land within 30
    // summed levels of its expected colour.
    EXPECT_LT(Distance(frame.At(2, 2), Rgba{20, 40, 220, 255}), 30);
    EXPECT_LT(Distance(frame.At(24, 9), Rgba{210, 30, 30, 255}), 30);
}

INSTANTIATE_TEST_SUITE_P(Depths, MattivoDeepClip, ::testing::Values("420p10", "422p10", "444p10", "444p16"),
    testing_support::PrintedName());

// A 720 x 576 clip of 16:15 pixels, top field first, keeps both in the output.
TEST(MattivoPixelShape, CarriedFromTheGreenScreenVideo) {
    MattivoJobFixture job;
    const std::wstring video = job.Path(L"pal.y4m");
    // In YUV4MPEG2, "It" marks top field first and "A16:15" the pixel aspect, written with 4:2:0
    // sampling.
    ASSERT_TRUE(WriteY4m(video, 720, 576, 2, GreenWithRedSquare, "420", "It A16:15"));
    const RunResult run = job.Run({L"-imp", job.Background(), L"-vp", video, L"-out", job.Output(), L"-progress",
                                   job.Progress(), L"-rgb", L"0,200,0", L"-sz", L"43"});
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0u) << run.out;
    const std::string out = testing_support::ReadFileBytes(job.Output());
    // The output header must carry the interlace and aspect tags, but with C444 in place of the
    // input's 4:2:0.
    EXPECT_EQ(out.substr(0, out.find('\n')), "YUV4MPEG2 W720 H576 F25:1 It A16:15 C444");
}

}  // namespace
}  // namespace mattivo_test
