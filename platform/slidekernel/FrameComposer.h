#pragma once
#include <memory>
#include <vector>

#include "Composition.h"
#include "MediaSource.h"

namespace slidekernel {

// Draws the frames of a composition: black, then every scene that shows at the time, each
// medium stretched into its rectangle of the picture area with its colour key.
class FrameComposer {
public:
    // Opens every medium; one that cannot be read is left out.
    explicit FrameComposer(const Composition& composition);
    // The output frame (borders included) at `timeMs` since the start of the video.
    void Compose(double timeMs, BgraImage& canvas);

private:
    struct Layer {
        const SceneLayer* scene;
        const MediaLayer* media;
        std::unique_ptr<MediaSource> source;
    };
    const Composition& composition_;
    std::vector<Layer> layers_;
    BgraImage frame_;
};

}  // namespace slidekernel
