// Every PNG of the picture corpus opens as a frame, pixel for pixel as GDI+ decodes the file.
#include "FrameImage.h"
#include "PictureCorpus.h"
#include "win32/GdiPlusSession.h"

#include <gtest/gtest.h>

using namespace Gdiplus::DllExports;

namespace {

// With an empty corpus the parameterised suite has no cases at all, so this test is what fails.
TEST(PictureCorpus, HoldsPngs) { EXPECT_FALSE(splash_tests::CorpusPngNames().empty()) << "no corpus was copied"; }

class CorpusFrameTest : public ::testing::TestWithParam<std::wstring> {
protected:
    // If GDI+ did not start, the case stops here before any decode.
    void SetUp() override { ASSERT_TRUE(gdiPlus_.Started()); }
    win32::GdiPlusSession gdiPlus_;
};

TEST_P(CorpusFrameTest, OpensAsTheFileDecodes) {
    const std::wstring path = splash_tests::CorpusPath(GetParam());
    Gdiplus::GpImage* raw = nullptr;
    // GDI+'s own decode of the file is the reference that OpenFrameImage's frame must match.
    ASSERT_EQ(GdipLoadImageFromFile(path.c_str(), &raw), Gdiplus::Ok);
    const splash::ImagePtr expected(raw);
    const splash::ImagePtr frame = splash::OpenFrameImage(path);
    ASSERT_TRUE(frame) << "the frame was refused";

    UINT width = 0, height = 0, frameWidth = 0, frameHeight = 0;
    GdipGetImageWidth(expected.get(), &width);
    GdipGetImageHeight(expected.get(), &height);
    GdipGetImageWidth(frame.get(), &frameWidth);
    GdipGetImageHeight(frame.get(), &frameHeight);
    ASSERT_EQ(frameWidth, width);
    ASSERT_EQ(frameHeight, height);
    // Every pixel is compared, so the count shows how many differ rather than stopping at the
    // first.
    int differing = 0;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            Gdiplus::ARGB want = 0, got = 0;
            GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(expected.get()), static_cast<INT>(x), static_cast<INT>(y), &want);
            GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(frame.get()), static_cast<INT>(x), static_cast<INT>(y), &got);
            differing += want != got;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from the file's own decode";
}

// One case for each corpus PNG, named by CaseNameOf.
INSTANTIATE_TEST_SUITE_P(Pictures, CorpusFrameTest, ::testing::ValuesIn(splash_tests::CorpusPngNames()),
                         [](const ::testing::TestParamInfo<std::wstring>& info) {
                             return splash_tests::CaseNameOf(info.param);
                         });

}  // namespace
