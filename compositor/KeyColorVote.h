#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace mattivo {

// A colour value: red in the lowest byte, green in the second, blue in the third, top byte 0.
using ColourValue = uint32_t;

// The colour value of a GDI+ ARGB pixel, alpha dropped.
ColourValue ColourOfArgb(uint32_t argb);

// The most frequent colour of the samples. Among colours with the same highest count the one
// sampled first wins; no samples give black.
ColourValue VoteKeyColor(const std::vector<ColourValue>& samples);

// Reads the top-left 10 x 10 square (column by column) of a 32-bit BGRA picture through
// GDI+ and votes on it. A picture smaller than the square contributes the pixels it has;
// none when the picture cannot be wrapped or holds no pixel. GDI+ must be started.
std::optional<ColourValue> KeyColorOfPicture(const uint8_t* bgra, int32_t width, int32_t height);

}  // namespace mattivo
