#pragma once
#include <memory>
#include <vector>

#include "Composition.h"
#include "MediaSource.h"
#include "PixelShape.h"

namespace slidekernel {

// Draws the frames of a composition: black, then every scene that shows at the time, each
// medium stretched into its rectangle of the picture area with its colour key.
class FrameComposer {
public:
    // Opens every medium of the composition.
    explicit FrameComposer(const Composition& composition);
    // False when a medium could not be opened or holds no pictures: drawing without it would
    // give a video other than the one composed.
    bool Ready() const { return ready_; }
    // The output frame (borders included) at `timeMs` since the start of the video; false
    // when a frame of a medium that shows then could not be read.
    bool Compose(double timeMs, BgraImage& canvas);
    // The pixels of the keyed video (the first video of a picture-in-picture scene): their
    // shape where it keeps its proportions, its field order where its rows land one to one
    // on the output's rows; square and progressive otherwise.
    PixelShape OutputShape() const;

private:
    struct Layer {
        const SceneLayer* scene;
        const MediaLayer* media;
        std::unique_ptr<MediaSource> source;
    };
    PixelRect Area() const;

    const Composition& composition_;
    std::vector<Layer> layers_;
    bool ready_ = true;
    BgraImage frame_;
};

}  // namespace slidekernel
