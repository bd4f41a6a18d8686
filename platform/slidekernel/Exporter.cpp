#include "Exporter.h"

#include <algorithm>
#include <cmath>

#include "FileIdentity.h"
#include "FrameComposer.h"
#include "StagedOutput.h"
#include "VideoLimits.h"
#include "Y4mWriter.h"

namespace slidekernel {
namespace {

// The longest video one export writes: a day. A composition said to last longer is refused
// before anything is written, rather than filling the disk for years of frames.
constexpr int64_t kMaxExportMs = 24LL * 60 * 60 * 1000;

// True when the output path names one of the files the composition reads.
bool OutputIsAnInput(const Composition& composition) {
    for (const SceneLayer& scene : composition.scenes) {
        for (const MediaLayer& media : scene.media) {
            if (SameFile(composition.outPath, media.path)) return true;
        }
    }
    for (const std::string& path : composition.audioPaths) {
        if (SameFile(composition.outPath, path)) return true;
    }
    return false;
}

bool WriteVideo(const Composition& composition, ExportProgress& progress) {
    if (composition.outPath.empty() || composition.frameWidth <= 0 || composition.frameHeight <= 0) {
        return false;
    }
    // A composition of no length has nothing to show: a frame of it would be a video of nothing.
    if (composition.DurationMs() <= 0 || composition.DurationMs() > kMaxExportMs) return false;
    // The output keeps the rate it was given or is not written: another rate would change the
    // number of frames and the length of each.
    const double fps = composition.framesPerSecond;
    if (!KeepableFrameRate(fps)) return false;
    if (OutputIsAnInput(composition)) return false;
    FrameComposer composer(composition);
    if (!composer.Ready()) return false;
    const long long frames =
        std::max<long long>(1, std::llround(static_cast<double>(composition.DurationMs()) * fps / 1000));
    StagedOutput output(composition.outPath);
    Y4mWriter writer;
    if (!output.Ready() || !writer.Open(output.Path(), composition.OutputWidth(), composition.OutputHeight(), fps,
                                        composer.OutputShape())) {
        return false;
    }
    BgraImage canvas;
    for (long long i = 0; i < frames; ++i) {
        if (!composer.Compose(static_cast<double>(i) * 1000 / fps, canvas) || !writer.WriteFrame(canvas)) {
            writer.Close();
            return false;
        }
        // The last step, putting the complete file in place, is what makes it 100.
        if (i + 1 < frames) progress.Report(100.0 * static_cast<double>(i + 1) / static_cast<double>(frames));
    }
    return writer.Close() && output.Commit();
}

}  // namespace

bool ExportComposition(const Composition& composition, ExportProgress& progress) {
    progress.Report(0);
    const bool written = WriteVideo(composition, progress);
    progress.Report(written ? 100 : -1);
    return written;
}

}  // namespace slidekernel
