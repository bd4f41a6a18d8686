#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "BgraImage.h"
#include "PixelShape.h"

namespace slidekernel {

// What the engine knows of a medium. Times are in the engine's unit, milliseconds.
struct MediaInfo {
    int64_t durationMs = 0;

    bool hasVideo = false;
    std::string videoCodec;
    int width = 0;
    int height = 0;
    int videoBitrate = 0;  // bits per second
    double frameRate = 0;  // frames per second; 0 for a still picture
    double aspect = 0;     // display width / height
    PixelShape shape;      // square progressive pixels unless the video says otherwise

    bool hasAudio = false;
    std::string audioCodec;
    int channels = 0;
    int sampleRate = 0;
    int audioBitrate = 0;  // bits per second
};

// One opened medium: a video, a picture (a single frame shown at every time) or a sound.
class MediaSource {
public:
    virtual ~MediaSource() = default;
    const MediaInfo& Info() const { return info_; }
    // The frame shown at `timeMs` (times past the end show the last frame); false when the
    // medium has no pictures or the frame cannot be read.
    virtual bool FrameAt(double timeMs, BgraImage& frame) = 0;
    // The size the medium will be drawn at, before its first frame is asked for. A still
    // picture larger than that keeps only that many pixels: drawn by nearest sample, the
    // smaller copy gives the same output pixels.
    virtual void SetDrawSize(int, int) {}

protected:
    MediaInfo info_;
};

// Opens a medium by its content (YUV4MPEG2 video, WAV sound, or a PNG/BMP/JPEG picture);
// empty when the file cannot be read or holds none of these.
std::unique_ptr<MediaSource> OpenMedia(const std::string& utf8Path);

}  // namespace slidekernel
