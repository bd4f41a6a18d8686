/*
 * Builds every medium's source once, in drawing order, and then composes each frame by filling
 * black and drawing, in that order, each medium whose scene and its own span show at the time. The
 * layers point into the composition the composer was given, so that composition must outlive it
 * and must not change while it is used.
 */
#include "FrameComposer.h"

#include <algorithm>
#include <cmath>

namespace slidekernel {
namespace {

// Start is inclusive and end exclusive: a scene from 1000 to 3000 shows at 1000 and 2999.9 but not
// at 3000; an end not after the start never stops it.
bool Shows(int64_t start, int64_t end, double timeMs) {
    return timeMs >= static_cast<double>(start) && (end <= start || timeMs < static_cast<double>(end));
}

// Swaps 't' and 'b'; any other field order, such as progressive, is returned as it is.
char OtherField(char fieldOrder) {
    return fieldOrder == 't' ? 'b' : fieldOrder == 'b' ? 't' : fieldOrder;
}

}  // namespace

FrameComposer::FrameComposer(const Composition& composition) : composition_(composition) {
    const PixelRect area = Area();
    // Plain scenes are added before picture-in-picture ones, and layers are drawn in the order
    // added, so picture-in-picture lands on top.
    for (const bool pictureInPicture : {false, true}) {
        for (const SceneLayer& scene : composition.scenes) {
            if (scene.pictureInPicture != pictureInPicture) continue;
            for (const MediaLayer& media : scene.media) {
                auto source = OpenMedia(media.path);
                if (!source || !source->Info().hasVideo) {
                    ready_ = false;
                    // The loop goes on after a failure so every medium is tried, but a failed
                    // medium gets no layer and Ready stays false.
                    continue;
                }
                const Placement placed = PlaceRect(area, media.rect);
                if (Placeable(media.rect) && placed.width > 0 && placed.height > 0 && placed.width <= INT32_MAX &&
                    placed.height <= INT32_MAX) {
                    // The draw size is only hinted when the placement is a positive size that fits
                    // an int; otherwise the source keeps its own size.
                    source->SetDrawSize(static_cast<int>(placed.width), static_cast<int>(placed.height));
                }
                // Pointers into the composition's vectors stay valid only while those vectors are
                // not changed.
                layers_.push_back(Layer{&scene, &media, std::move(source)});
            }
        }
    }
}

PixelRect FrameComposer::Area() const {
    const Composition& c = composition_;
    return PixelRect{c.borders.left, c.borders.top, c.borders.left + c.frameWidth, c.borders.top + c.frameHeight};
}

bool FrameComposer::Compose(double timeMs, BgraImage& canvas) {
    const Composition& c = composition_;
    // The canvas is only reallocated when its size is wrong, so the same buffer serves every frame
    // of an export.
    if (canvas.width != c.OutputWidth() || canvas.height != c.OutputHeight()) {
        canvas = BgraImage(c.OutputWidth(), c.OutputHeight());
    }
    canvas.Fill(0, 0, 0);
    const PixelRect area = Area();
    for (Layer& layer : layers_) {
        const SceneLayer& scene = *layer.scene;
        const MediaLayer& media = *layer.media;
        if (!Shows(scene.start, scene.end, timeMs)) continue;
        int64_t mediaStart = scene.start;
        int64_t mediaEnd = scene.end;
        if (media.timeLineEnd > media.timeLineStart) {
            // A medium's own span is relative to its scene: a scene starting at 2000 with a span
            // of 500 to 1500 shows the medium from 2500 to 3500.
            mediaStart = scene.start + media.timeLineStart;
            mediaEnd = scene.start + media.timeLineEnd;
        }
        if (!Shows(mediaStart, mediaEnd, timeMs)) continue;
        // Continuing that example with a cut start of 4000, the frame at 3000 ms reads the source
        // at 4000 + (3000 − 2500) = 4500.
        double sourceTime = static_cast<double>(media.cutStart) + (timeMs - static_cast<double>(mediaStart));
        if (media.cutEnd > media.cutStart) {
            // Past the cut's end the medium holds the cut's last frame.
            sourceTime = std::min(sourceTime, static_cast<double>(media.cutEnd) - 0.001);
        }
        // One unreadable frame fails the whole composed frame.
        if (!layer.source->FrameAt(sourceTime, frame_)) return false;
        DrawLayer(canvas, area, media.rect, frame_, media.key);
    }
    return true;
}

PixelShape FrameComposer::OutputShape() const {
    for (const Layer& layer : layers_) {
        const MediaInfo& info = layer.source->Info();
        // Only the first picture-in-picture layer that has a frame rate and a placeable, non-empty
        // rectangle decides; later ones are never looked at.
        if (!layer.scene->pictureInPicture || info.frameRate <= 0 || !Placeable(layer.media->rect)) continue;
        const Placement placed = PlaceRect(Area(), layer.media->rect);
        if (placed.width <= 0 || placed.height <= 0) continue;
        PixelShape shape;
        const double scaleX = static_cast<double>(placed.width) / info.width;
        const double scaleY = static_cast<double>(placed.height) / info.height;
        // Scales within 1% of each other count as kept proportions: 720×576 placed at 1440×1150
        // has scales 2 and about 1.997.
        if (std::fabs(scaleX - scaleY) <= 0.01 * scaleY) {
            shape.aspectNum = info.shape.aspectNum;
            shape.aspectDen = info.shape.aspectDen;
        }
        // Only when rows map one to one does the source's field order carry over; any vertical
        // scaling leaves the shape progressive.
        if (placed.height == info.height) {
            // Placed from an odd row, the video's top field lands on the output's bottom one.
            shape.fieldOrder = placed.top % 2 == 0 ? info.shape.fieldOrder : OtherField(info.shape.fieldOrder);
        }
        return shape;
    }
    // With no such layer the shape is the default one.
    return {};
}

}  // namespace slidekernel
