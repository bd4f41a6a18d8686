/*
 * Copies a virtual video's settings, scenes and music paths into a plain Composition, and provides
 * the one object registry of the process.
 */
#include "EngineObjects.h"

namespace slidekernel {

Composition VirtualVideo::Snapshot() const {
    Composition composition;
    composition.frameWidth = frameWidth;
    composition.frameHeight = frameHeight;
    composition.borders = borders;
    composition.framesPerSecond = framesPerSecond;
    composition.outPath = outPath;
    for (const auto& scene : scenes) {
        SceneLayer layer{scene->start, scene->end, scene->pictureInPicture, {}};
        // Each medium's layer is copied by value out of its shared object, so edits made after the
        // snapshot do not reach a running export.
        for (const auto& media : scene->media) layer.media.push_back(media->layer);
        composition.scenes.push_back(std::move(layer));
    }
    for (const AudioTrack& track : audio) composition.audioPaths.push_back(track.path);
    return composition;
}

EngineObjects& EngineObjects::Instance() {
    // A function-local static is built on the first call, and C++ makes that first construction
    // happen once even when threads race.
    static EngineObjects objects;
    return objects;
}

}  // namespace slidekernel
