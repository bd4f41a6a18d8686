#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "LayerDrawing.h"

namespace slidekernel {

// One medium of a scene with its placement; times in milliseconds.
struct MediaLayer {
    std::string path;
    int displayMode = 0;  // recorded only: every medium is stretched to its rectangle
    ShowRect rect;
    // Place in the scene; an end not after the start means the scene's whole span.
    int64_t timeLineStart = 0;
    int64_t timeLineEnd = 0;
    // Part of the source shown; an end not after the start means from the start to its end.
    int64_t cutStart = 0;
    int64_t cutEnd = 0;
    ColourKey key;
};

// A scene on the video's time line; an end not after the start lasts to the video's end.
// Picture-in-picture scenes are drawn above the plain ones, each kind in the order added.
struct SceneLayer {
    int64_t start = 0;
    int64_t end = 0;
    bool pictureInPicture = false;
    std::vector<MediaLayer> media;
};

struct FrameBorders {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Everything an export needs, copied out of the engine's objects when the export starts.
struct Composition {
    int frameWidth = 1280;  // the picture area; the black borders are added around it
    int frameHeight = 720;
    FrameBorders borders;
    double framesPerSecond = 25;
    std::string outPath;
    std::vector<SceneLayer> scenes;
    // The music files: not mixed, but inputs all the same, which the output must not replace.
    std::vector<std::string> audioPaths;

    int OutputWidth() const { return borders.left + frameWidth + borders.right; }
    int OutputHeight() const { return borders.top + frameHeight + borders.bottom; }
    // The end of the last scene with an end, in milliseconds; 0 when none has one.
    int64_t DurationMs() const;
};

}  // namespace slidekernel
