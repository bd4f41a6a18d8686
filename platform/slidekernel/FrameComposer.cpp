#include "FrameComposer.h"

#include <algorithm>

namespace slidekernel {
namespace {

bool Shows(int64_t start, int64_t end, double timeMs) {
    return timeMs >= static_cast<double>(start) && (end <= start || timeMs < static_cast<double>(end));
}

}  // namespace

FrameComposer::FrameComposer(const Composition& composition) : composition_(composition) {
    for (const bool pictureInPicture : {false, true}) {
        for (const SceneLayer& scene : composition.scenes) {
            if (scene.pictureInPicture != pictureInPicture) continue;
            for (const MediaLayer& media : scene.media) {
                if (auto source = OpenMedia(media.path); source && source->Info().hasVideo) {
                    layers_.push_back(Layer{&scene, &media, std::move(source)});
                }
            }
        }
    }
}

void FrameComposer::Compose(double timeMs, BgraImage& canvas) {
    const Composition& c = composition_;
    if (canvas.width != c.OutputWidth() || canvas.height != c.OutputHeight()) {
        canvas = BgraImage(c.OutputWidth(), c.OutputHeight());
    }
    canvas.Fill(0, 0, 0);
    const PixelRect area{c.borders.left, c.borders.top, c.borders.left + c.frameWidth,
                         c.borders.top + c.frameHeight};
    for (Layer& layer : layers_) {
        const SceneLayer& scene = *layer.scene;
        const MediaLayer& media = *layer.media;
        if (!Shows(scene.start, scene.end, timeMs)) continue;
        int64_t mediaStart = scene.start;
        int64_t mediaEnd = scene.end;
        if (media.timeLineEnd > media.timeLineStart) {
            mediaStart = scene.start + media.timeLineStart;
            mediaEnd = scene.start + media.timeLineEnd;
        }
        if (!Shows(mediaStart, mediaEnd, timeMs)) continue;
        double sourceTime = static_cast<double>(media.cutStart) + (timeMs - static_cast<double>(mediaStart));
        if (media.cutEnd > media.cutStart) {
            // Past the cut's end the medium holds the cut's last frame.
            sourceTime = std::min(sourceTime, static_cast<double>(media.cutEnd) - 0.001);
        }
        if (layer.source->FrameAt(sourceTime, frame_)) {
            DrawLayer(canvas, area, media.rect, frame_, media.key);
        }
    }
}

}  // namespace slidekernel
