/*
 * Exercises the render engine on 32-bit DIBs: images decoded from PNG, drawn as a nine-grid with
 * hole and clip, and blended by alpha. It also checks parsing of image descriptor strings, and
 * text measured and drawn with fonts registered in a paint manager. Canvas wraps a DIB selected
 * into a memory DC, so whatever is drawn through Dc() can be read back pixel by pixel with At().
 * Pixels are compared as DWORDs in the form 0xAARRGGBB.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "windowkit/WindowKit.h"

namespace {

using namespace DuiLib;

// A top-down 32-bit canvas with its pixels at hand.
class Canvas {
public:
    // Fills all width * height pixels with `fill` before the bitmap is selected, so any pixel a
    // draw leaves alone still reads as that value afterwards.
    Canvas(int width, int height, DWORD fill) : width_(width), dc_(nullptr) {
        void* bits = nullptr;
        bitmap_ = CRenderEngine::CreateDib32(nullptr, width, height, &bits);
        pixels_ = static_cast<DWORD*>(bits);
        std::fill(pixels_, pixels_ + width * height, fill);
        select_ = std::make_unique<ScopedSelect>(dc_.Get(), bitmap_.Get());
    }
    HDC Dc() const { return dc_.Get(); }
    // GdiFlush makes GDI finish drawing batched for this thread before the bits are read. The
    // index y * width + x relies on rows running top-down, and 32-bit rows have no padding.
    DWORD At(int x, int y) const {
        GdiFlush();
        return pixels_[y * width_ + x];
    }

private:
    int width_;
    MemoryDC dc_;
    BitmapHandle bitmap_;
    DWORD* pixels_ = nullptr;
    // Declared last so it is destroyed first, before bitmap_ and dc_ that it refers to.
    std::unique_ptr<ScopedSelect> select_;
};

std::wstring DataFile(const std::wstring& name) {
    return kit_test::DataFolder() + name;
}

std::unique_ptr<TImageInfo> LoadQuad() {
    return CRenderEngine::LoadSkinImage(DataFile(L"res\\quad.png"));
}

// quad.png is 4 x 4; pixel 15 is the bottom-right one, its colour channels scaled by alpha 128/255
// to 0x80.
TEST(RenderTest, DecodedImagesArePremultiplied) {
    auto image = LoadQuad();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->nX, 4);
    EXPECT_EQ(image->nY, 4);
    EXPECT_TRUE(image->alpha);
    BITMAP bitmap{};
    ASSERT_NE(GetObjectW(image->hBitmap.Get(), sizeof(bitmap), &bitmap), 0);
    const auto* pixels = static_cast<const DWORD*>(bitmap.bmBits);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);       // red, top left
    EXPECT_EQ(pixels[3], 0xFF00FF00u);       // green, top right
    EXPECT_EQ(pixels[3 * 4], 0xFF0000FFu);   // blue, bottom left
    EXPECT_EQ(pixels[15], 0x80808080u);      // white at alpha 128, premultiplied
}

// The third argument names the colour to become fully transparent: the opaque green top-right
// pixel reads as 0, while red, not matching, is kept.
TEST(RenderTest, ColourMaskMakesThatColourTransparent) {
    auto image = CRenderEngine::LoadSkinImage(DataFile(L"res\\quad.png"), nullptr, 0xFF00FF00);
    ASSERT_NE(image, nullptr);
    BITMAP bitmap{};
    GetObjectW(image->hBitmap.Get(), sizeof(bitmap), &bitmap);
    const auto* pixels = static_cast<const DWORD*>(bitmap.bmBits);
    EXPECT_EQ(pixels[3], 0u);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
}

// Bytes that are no image, a null buffer of length zero, a missing file and an empty path each
// give nullptr rather than an image.
TEST(RenderTest, BytesThatAreNoImageAndMissingFilesLoadNothing) {
    const BYTE text[] = "not an image";
    EXPECT_EQ(CRenderEngine::DecodeImage(text, sizeof(text)), nullptr);
    EXPECT_EQ(CRenderEngine::DecodeImage(nullptr, 0), nullptr);
    EXPECT_EQ(CRenderEngine::LoadSkinImage(DataFile(L"res\\absent.png")), nullptr);
    EXPECT_EQ(CRenderEngine::LoadSkinImage(L""), nullptr);
}

// Corners keep their pixels, the rest is stretched; a hole leaves the centre untouched and
// the paint rectangle clips.
TEST(RenderTest, NineGridKeepsCornersAndHonoursHoleAndClip) {
    // With corners of 2 on a 4 x 4 source, each corner of the 20 x 20 target keeps its source
    // pixel: (0,0) red, (19,0) green, (0,19) blue, (19,19) the half-transparent white.
    auto image = LoadQuad();
    ASSERT_NE(image, nullptr);
    const RECT whole{0, 0, 4, 4};
    const RECT corners{2, 2, 2, 2};
    {
        Canvas canvas(20, 20, 0);
        // After the DC and bitmap come the target rectangle, the paint rectangle, the source
        // rectangle, corners, alpha, fade 255 and hole. With hole true the stretched centre is not
        // drawn, so (10,10) keeps the fill 0.
        CRenderEngine::DrawImage(canvas.Dc(), image->hBitmap.Get(), RECT{0, 0, 20, 20}, RECT{0, 0, 20, 20}, whole,
                                 corners, true, 255, true);
        EXPECT_EQ(canvas.At(0, 0), 0xFFFF0000u);
        EXPECT_EQ(canvas.At(19, 0), 0xFF00FF00u);
        EXPECT_EQ(canvas.At(0, 19), 0xFF0000FFu);
        EXPECT_EQ(canvas.At(19, 19), 0x80808080u);
        EXPECT_EQ(canvas.At(10, 10), 0u);  // the hole
    }
    {
        Canvas canvas(20, 20, 0);
        // The paint rectangle now ends at x = 10, so column 19 is never written even though the
        // target spans 20.
        CRenderEngine::DrawImage(canvas.Dc(), image->hBitmap.Get(), RECT{0, 0, 20, 20}, RECT{0, 0, 10, 20}, whole,
                                 corners, true);
        EXPECT_EQ(canvas.At(0, 0), 0xFFFF0000u);
        EXPECT_EQ(canvas.At(19, 0), 0u);  // outside the paint rectangle
    }
}

TEST(RenderTest, AlphaImagesBlendOverWhatIsThere) {
    auto image = LoadQuad();
    ASSERT_NE(image, nullptr);
    Canvas canvas(4, 4, 0xFF000000);
    CRenderEngine::DrawImage(canvas.Dc(), image->hBitmap.Get(), RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4},
                             RECT{}, true);
    // Half-transparent white over black gives mid grey.
    const DWORD blended = canvas.At(3, 3) & 0x00FFFFFF;
    // Only the low byte is checked, within 1, since blending 0x80 over 0 may round either way.
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 0x80, 1);
    EXPECT_EQ(canvas.At(0, 0) & 0x00FFFFFF, 0x00FF0000u);
}

TEST(RenderTest, ImageDescriptorsReadTheirParts) {
    // A string without key='value' parts is taken whole as the file, and corner stays 0.
    const TDrawImageInfo plain = CRenderEngine::ParseImageString(L"res\\mainWnd\\bg1.png");
    EXPECT_EQ(plain.file, L"res\\mainWnd\\bg1.png");
    EXPECT_EQ(plain.corner.left, 0);
    const TDrawImageInfo full =
        CRenderEngine::ParseImageString(L"file='res\\a.png' corner='2,3,4,5' source='0,0,10,8' fade='128' hole='true'");
    EXPECT_EQ(full.file, L"res\\a.png");
    EXPECT_EQ(std::vector<LONG>({full.corner.left, full.corner.top, full.corner.right, full.corner.bottom}),
              std::vector<LONG>({2, 3, 4, 5}));
    EXPECT_EQ(full.source.right, 10);
    EXPECT_EQ(full.fade, 128);
    EXPECT_TRUE(full.hole);
}

TEST(RenderTest, TextIsMeasuredInTheGivenFont) {
    CPaintManagerUI manager;
    manager.AddFont(0, L"Tahoma", 14, false, false, false, true);
    manager.AddFont(1, L"Tahoma", 30, false, false, false, false);
    Canvas canvas(10, 10, 0);
    // Font ids 0 and 1 pick the fonts added above; the larger size must give an extent both wider
    // and taller.
    const SIZE small = CRenderEngine::MeasureText(canvas.Dc(), &manager, L"Lumetra", 0, 0);
    const SIZE large = CRenderEngine::MeasureText(canvas.Dc(), &manager, L"Lumetra", 1, 0);
    const SIZE longer = CRenderEngine::MeasureText(canvas.Dc(), &manager, L"Lumetra Lumetra", 0, 0);
    // The CR LF pair under DT_WORDBREAK makes two lines, so the height is at least twice that of
    // one line.
    const SIZE twoLines = CRenderEngine::MeasureText(canvas.Dc(), &manager, L"Lumetra\r\nLumetra", 0, DT_WORDBREAK);
    EXPECT_GT(small.cx, 0);
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    EXPECT_GT(longer.cx, small.cx);
    EXPECT_GE(twoLines.cy, 2 * small.cy);
    EXPECT_EQ(CRenderEngine::MeasureText(canvas.Dc(), &manager, L"", 0, 0).cx, 0);
}

TEST(RenderTest, TextIsDrawnInItsColour) {
    CPaintManagerUI manager;
    manager.AddFont(0, L"Tahoma", 30, true, false, false, true);
    Canvas canvas(80, 40, 0xFFFFFFFF);
    CRenderEngine::DrawSkinText(canvas.Dc(), &manager, RECT{0, 0, 80, 40}, L"WW", 0xFFFF0000, 0,
                                DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // Counts only pixels that are exactly red. Antialiased edges blended with the white background
    // are not counted, and more than 20 exact pixels shows the text was drawn in 0xFFFF0000.
    int red = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            const DWORD pixel = canvas.At(x, y) & 0x00FFFFFF;
            red += pixel == 0x00FF0000 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
}

}  // namespace
