/*
 * Picks a key colour from a raw 32-bit picture. The picture is wrapped as a GDI+ bitmap. Up to 100
 * pixels of its top-left corner are read one at a time, turned into colour values and handed to a
 * frequency vote.
 */
#include "KeyColorVote.h"

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace mattivo {
namespace {

constexpr int32_t kSquare = 10;

// Frees the bitmap through the flat API call that matches its creation, so every return after
// wrapping releases it.
struct BitmapDeleter {
    void operator()(Gdiplus::GpBitmap* bitmap) const { Gdiplus::DllExports::GdipDisposeImage(bitmap); }
};
using BitmapPtr = std::unique_ptr<Gdiplus::GpBitmap, BitmapDeleter>;

}  // namespace

ColourValue ColourOfArgb(uint32_t argb) {
    const uint32_t red = (argb >> 16) & 0xFF;
    const uint32_t green = (argb >> 8) & 0xFF;
    const uint32_t blue = argb & 0xFF;
    // Moves red from bits 16-23 to bits 0-7 and blue the other way: 0xFF102030 gives 0x302010.
    return red | (green << 8) | (blue << 16);
}

ColourValue VoteKeyColor(const std::vector<ColourValue>& samples) {
    // Counts kept in the order the colours were first met, so ties go to the earliest.
    std::vector<std::pair<ColourValue, int32_t>> counts;
    // Maps each colour to its slot in counts, so counting stays linear in the number of samples.
    std::unordered_map<ColourValue, size_t> indexOf;
    for (ColourValue colour : samples) {
        const auto found = indexOf.find(colour);
        if (found != indexOf.end()) {
            ++counts[found->second].second;
        } else {
            indexOf.emplace(colour, counts.size());
            counts.emplace_back(colour, 1);
        }
    }
    ColourValue best = 0;
    int32_t bestCount = 0;
    for (const auto& [colour, count] : counts) {
        // Strictly greater, so a later colour with an equal count never replaces the first.
        if (count > bestCount) {
            best = colour;
            bestCount = count;
        }
    }
    return best;
}

std::optional<ColourValue> KeyColorOfPicture(const uint8_t* bgra, int32_t width, int32_t height) {
    if (bgra == nullptr || width <= 0 || height <= 0) return std::nullopt;
    // The stride of width x 4 bytes fits a tightly packed buffer. In memory, PixelFormat32bppARGB
    // holds its bytes in the order B, G, R, A.
    Gdiplus::GpBitmap* raw = nullptr;
    // GDI+ does not write through a Scan0 bitmap we only read from, so the cast is safe.
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB,
                                                       const_cast<BYTE*>(bgra), &raw) != Gdiplus::Ok) {
        return std::nullopt;
    }
    const BitmapPtr picture(raw);

    std::vector<ColourValue> samples;
    for (int32_t x = 0; x < kSquare && x < width; ++x) {
        for (int32_t y = 0; y < kSquare && y < height; ++y) {
            Gdiplus::ARGB argb = 0;
            // A pixel GDI+ cannot read is skipped rather than counted.
            if (Gdiplus::DllExports::GdipBitmapGetPixel(picture.get(), x, y, &argb) == Gdiplus::Ok) {
                samples.push_back(ColourOfArgb(argb));
            }
        }
    }
    if (samples.empty()) return std::nullopt;
    return VoteKeyColor(samples);
}

}  // namespace mattivo
