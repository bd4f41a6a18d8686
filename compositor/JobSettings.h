#pragma once
#include <cstdint>
#include <string>

namespace mattivo {

// The keying threshold the engine receives: values from 0 to 0.4 are kept, anything else
// (NaN included) becomes 0.
double EffectiveThreshold(double threshold);

struct KeyRgb {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// The key colour of an "-rgb" text: exactly three comma-separated parts are red, green and
// blue as integers, unchecked in range; any other count keys with black. A part that is no
// integer throws ConversionError.
KeyRgb ParseRgbCode(const std::wstring& rgbCode);

// The music volume: 1.0 when not given (-1), else tenths rounded to one decimal place.
double MusicVolume(int32_t volume);

// The four times handed with the music: its cut (t1, t2) and its place on the timeline
// (t3, t4). A shorter piece of music is repeated to the video's end when looping.
struct MusicTimes {
    int64_t t1 = 0;
    int64_t t2 = 0;
    int64_t t3 = 0;
    int64_t t4 = 0;
};
MusicTimes ComputeMusicTimes(int64_t videoDuration, int64_t musicDuration, bool loop);

}  // namespace mattivo
