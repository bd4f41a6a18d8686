#include "JobSettings.h"

#include "Conversions.h"

namespace mattivo {

double EffectiveThreshold(double threshold) {
    // Written so that NaN, which fails every comparison, falls to 0 as well.
    return (threshold >= 0.0 && threshold <= 0.4) ? threshold : 0.0;
}

KeyRgb ParseRgbCode(const std::wstring& rgbCode) {
    const auto parts = SplitAtCommas(rgbCode);
    if (parts.size() != 3) return {};
    KeyRgb rgb;
    rgb.red = StrToInt(parts[0]);
    rgb.green = StrToInt(parts[1]);
    rgb.blue = StrToInt(parts[2]);
    return rgb;
}

double MusicVolume(int32_t volume) {
    if (volume == -1) return 1.0;
    // A whole number of tenths is already at one decimal place: no further rounding to do.
    return static_cast<double>(volume) / 10.0;
}

MusicTimes ComputeMusicTimes(int64_t videoDuration, int64_t musicDuration, bool loop) {
    if (videoDuration <= musicDuration) return {0, videoDuration, 0, videoDuration};
    if (loop) return {0, musicDuration, 0, videoDuration};
    return {0, musicDuration, 0, musicDuration};
}

}  // namespace mattivo
