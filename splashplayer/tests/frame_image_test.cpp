// Opening one frame file: what is decoded is what was read and checked, and the read is bounded.
#include "CostlyPngFrames.h"
#include "FrameImage.h"
#include "testing/CaseName.h"
#include "testing/TempFolder.h"
#include "win32/GdiPlusSession.h"

#include <gtest/gtest.h>

#include <string>

using namespace Gdiplus::DllExports;
using splash::ImagePtr;
using splash::OpenFrameImage;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

constexpr COLORREF kChecked = RGB(220, 40, 40);
constexpr Gdiplus::ARGB kCheckedArgb = 0xFFDC2828u;

class FrameImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiPlus_.Started()); }

    // Size and top-left pixel of an opened frame.
    static void ExpectPicture(const ImagePtr& image, UINT width, UINT height, Gdiplus::ARGB pixel) {
        ASSERT_TRUE(image);
        UINT w = 0, h = 0;
        GdipGetImageWidth(image.get(), &w);
        GdipGetImageHeight(image.get(), &h);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        Gdiplus::ARGB argb = 0;
        EXPECT_EQ(GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.get()), 0, 0, &argb), Gdiplus::Ok);
        EXPECT_EQ(argb, pixel);
    }

    win32::GdiPlusSession gdiPlus_;
    TempFolder folder_;
};

TEST_F(FrameImageTest, OrdinaryFrameOpensAsItIs) {
    ASSERT_TRUE(WriteFileBytes(folder_ / L"1.png", splash_tests::SolidFrame(40, 30, kChecked)));
    ExpectPicture(OpenFrameImage(folder_ / L"1.png"), 40, 30, kCheckedArgb);
}

// A frame replaced by another file between its read and its decode: the picture decoded is the
// one that was read and checked, never the replacement, whatever that holds. The replacement
// comes by renaming the frame's folder away and another folder in its place, which an open
// handle on the frame does not stop.
struct ReplacementCase {
    const char* name;
    std::string bytes;
};

class ReplacedFrameTest : public FrameImageTest, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(ReplacedFrameTest, DecodesTheFrameThatWasChecked) {
    const std::wstring frames = folder_ / L"frames";
    const std::wstring next = folder_ / L"next";
    ASSERT_TRUE(CreateDirectoryW(frames.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(next.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(frames + L"\\1.png", splash_tests::SolidFrame(40, 30, kChecked)));
    ASSERT_TRUE(WriteFileBytes(next + L"\\1.png", GetParam().bytes));
    DWORD error = 0;
    const ImagePtr image = OpenFrameImage(frames + L"\\1.png", [&] {
        if (!MoveFileW(frames.c_str(), (folder_ / L"checked").c_str()) || !MoveFileW(next.c_str(), frames.c_str())) {
            error = GetLastError();
        }
    });
    ASSERT_EQ(error, 0u) << "the frame could not be replaced";
    ExpectPicture(image, 40, 30, kCheckedArgb);
}

INSTANTIATE_TEST_SUITE_P(Replacements, ReplacedFrameTest,
                         ::testing::Values(ReplacementCase{"AnotherFrame", splash_tests::SolidFrame(90, 10, RGB(30, 160, 30))},
                                           ReplacementCase{"FrameWiderThanTheBound",
                                                           splash_tests::SolidFrame(4097, 2, RGB(30, 30, 160))}),
                         testing_support::NamedBy(&ReplacementCase::name));

// A 16 x 16 grey frame needs 16 rows of a filter byte and 16 pixels. Its data stream must
// inflate to exactly that: the decoder would inflate whatever more it holds, up to gigabytes.
constexpr uint64_t kGreyFrameData = 16 * (1 + 16);

struct DataStreamCase {
    const char* name;
    uint64_t inflated;
    bool opens;
};

class DataStreamTest : public FrameImageTest, public ::testing::WithParamInterface<DataStreamCase> {};

TEST_P(DataStreamTest, OnlyAStreamOfWhatThePictureNeedsOpens) {
    const DataStreamCase& c = GetParam();
    ASSERT_TRUE(WriteFileBytes(folder_ / L"1.png",
                               splash_tests::GreyFrameWithData(16, 16, splash_tests::ZlibOfZeros(c.inflated))));
    const ImagePtr image = OpenFrameImage(folder_ / L"1.png");
    if (c.opens) {
        ExpectPicture(image, 16, 16, 0xFF000000u);
    } else {
        EXPECT_FALSE(image) << "a stream of " << c.inflated << " bytes opened";
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, DataStreamTest,
                         ::testing::Values(DataStreamCase{"Exact", kGreyFrameData, true},
                                           DataStreamCase{"OneByteMore", kGreyFrameData + 1, false},
                                           DataStreamCase{"OneGibibyte", uint64_t{1} << 30, false}),
                         testing_support::NamedBy(&DataStreamCase::name));

// The whole file is read, up to the bound: an ordinary frame padded to the bound opens, one
// byte more and it is refused like a frame that cannot be read.
TEST_F(FrameImageTest, FileUpToTheReadBoundOpensAndALargerOneIsRefused) {
    const std::string png = splash_tests::SolidFrame(40, 30, kChecked);
    std::string padded = png + std::string(splash::kMaxFrameFileBytes - png.size(), '\0');
    ASSERT_TRUE(WriteFileBytes(folder_ / L"1.png", padded));
    ExpectPicture(OpenFrameImage(folder_ / L"1.png"), 40, 30, kCheckedArgb);
    padded.push_back('\0');
    ASSERT_TRUE(WriteFileBytes(folder_ / L"2.png", padded));
    EXPECT_FALSE(OpenFrameImage(folder_ / L"2.png"));
}

}  // namespace
