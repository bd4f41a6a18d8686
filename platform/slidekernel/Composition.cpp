/*
 * The length is the latest end among scenes whose end lies after their start; open-ended scenes
 * add nothing, so a video of only those lasts 0.
 */
#include "Composition.h"

#include <algorithm>

namespace slidekernel {

int64_t Composition::DurationMs() const {
    int64_t duration = 0;
    for (const SceneLayer& scene : scenes) {
        if (scene.end > scene.start) duration = std::max(duration, scene.end);
    }
    return duration;
}

}  // namespace slidekernel
