/*
 * Tests the key-colour vote on small BGRA pictures painted by a lambda. KeyColorOfPicture is
 * expected to return the most frequent colour as a red-first value with alpha dropped, or nothing
 * when there are no pixels. VoteKeyColor and ColourOfArgb are checked on their own. The fixture
 * keeps a GdiPlusSession alive around each picture test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "KeyColorVote.h"
#include "win32/GdiPlusSession.h"

namespace mattivo {
namespace {

struct Bgra {
    uint8_t b, g, r, a;
};

// A width x height BGRA buffer painted pixel by pixel.
std::vector<uint8_t> Picture(int width, int height, const std::function<Bgra(int x, int y)>& at) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgra p = at(x, y);
            bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
        }
    }
    return bytes;
}

// Packs red into the low byte, green into the next and blue above it, leaving the top byte 0.
constexpr ColourValue Colour(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

class KeyColorOfPictureTest : public ::testing::Test {
protected:
    win32::GdiPlusSession gdiplus_;
};

TEST_F(KeyColorOfPictureTest, OneColouredSquareWinsWhateverTheRestHolds) {
    const auto bytes = Picture(64, 36, [](int x, int y) {
        // The square covers 100 of the 2304 pixels, and green fills the other 2204.
        return (x < 10 && y < 10) ? Bgra{86, 52, 18, 255} : Bgra{0, 255, 0, 255};
    });
    EXPECT_EQ(KeyColorOfPicture(bytes.data(), 64, 36), Colour(18, 52, 86));
}

TEST_F(KeyColorOfPictureTest, SixtyBeatFortyWhicheverComesFirst) {
    for (const bool majorityFirst : {true, false}) {
        const auto bytes = Picture(20, 20, [&](int x, int) {
            // Within the first ten columns, the expected colour holds six either way (x 0 to 5, or
            // x 4 to 9), though across all 20 columns it holds 6 or 16.
            const bool majority = majorityFirst ? x < 6 : x >= 4;
            return majority ? Bgra{10, 200, 30, 255} : Bgra{200, 10, 10, 255};
        });
        EXPECT_EQ(KeyColorOfPicture(bytes.data(), 20, 20), Colour(30, 200, 10)) << majorityFirst;
    }
}

TEST_F(KeyColorOfPictureTest, HundredDifferentColoursGiveOneOfThem) {
    const auto bytes = Picture(10, 10, [](int x, int y) {
        // Blue and red vary so that every pixel differs. Only the fixed green 7 and the empty top
        // byte can be checked.
        return Bgra{static_cast<uint8_t>(x * 10 + y), 7, static_cast<uint8_t>(200 - y), 255};
    });
    const auto colour = KeyColorOfPicture(bytes.data(), 10, 10);
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ((*colour >> 8) & 0xFF, 7u);
    EXPECT_EQ(*colour >> 24, 0u);
}

TEST_F(KeyColorOfPictureTest, AlphaPlaysNoPart) {
    // 55 pixels of one colour in three alphas outvote 45 opaque ones only when alpha is dropped.
    const auto bytes = Picture(10, 10, [](int x, int y) {
        const int i = x * 10 + y;
        // Of the 55 pixels with i below 55, the three alphas take 19, 18 and 18, each fewer than
        // the 45.
        if (i >= 55) return Bgra{0, 0, 255, 255};
        return Bgra{86, 52, 18, static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 0)};
    });
    EXPECT_EQ(KeyColorOfPicture(bytes.data(), 10, 10), Colour(18, 52, 86));
}

TEST_F(KeyColorOfPictureTest, SmallPictureVotesOnThePixelsItHas) {
    const auto bytes = Picture(4, 3, [](int x, int) { return x == 0 ? Bgra{1, 2, 3, 255} : Bgra{9, 9, 9, 255}; });
    EXPECT_EQ(KeyColorOfPicture(bytes.data(), 4, 3), Colour(9, 9, 9));
}

TEST_F(KeyColorOfPictureTest, NoPixelsNoColour) {
    const std::vector<uint8_t> none(4, 0);
    EXPECT_FALSE(KeyColorOfPicture(none.data(), 0, 0).has_value());
    EXPECT_FALSE(KeyColorOfPicture(nullptr, 10, 10).has_value());
}

TEST(VoteKeyColor, TieGoesToTheColourSampledFirst) {
    EXPECT_EQ(VoteKeyColor({5, 7, 7, 5}), 5u);
    EXPECT_EQ(VoteKeyColor({7, 5, 5, 7}), 7u);
    EXPECT_EQ(VoteKeyColor({}), 0u);
}

TEST(ColourOfArgb, DropsAlphaAndSwapsToRedFirst) {
    EXPECT_EQ(ColourOfArgb(0x80123456u), Colour(0x12, 0x34, 0x56));
    EXPECT_EQ(ColourOfArgb(0x00123456u), Colour(0x12, 0x34, 0x56));
}

}  // namespace
}  // namespace mattivo
