#include "Exporter.h"

#include <algorithm>
#include <cmath>

#include "FrameComposer.h"
#include "Y4mWriter.h"

namespace slidekernel {
namespace {

constexpr double kDefaultFramesPerSecond = 25;

double UsableFrameRate(double framesPerSecond) {
    return std::isfinite(framesPerSecond) && framesPerSecond >= 1 && framesPerSecond <= 1000
               ? framesPerSecond
               : kDefaultFramesPerSecond;
}

bool WriteVideo(const Composition& composition, ExportProgress& progress) {
    if (composition.outPath.empty() || composition.frameWidth <= 0 || composition.frameHeight <= 0) {
        return false;
    }
    const double fps = UsableFrameRate(composition.framesPerSecond);
    const long long frames =
        std::max<long long>(1, std::llround(static_cast<double>(composition.DurationMs()) * fps / 1000));
    Y4mWriter writer;
    if (!writer.Open(composition.outPath, composition.OutputWidth(), composition.OutputHeight(), fps)) {
        return false;
    }
    FrameComposer composer(composition);
    BgraImage canvas;
    for (long long i = 0; i < frames; ++i) {
        composer.Compose(static_cast<double>(i) * 1000 / fps, canvas);
        if (!writer.WriteFrame(canvas)) {
            writer.Close();
            return false;
        }
        // The last step, closing the file, is what makes it 100.
        if (i + 1 < frames) progress.Report(100.0 * static_cast<double>(i + 1) / static_cast<double>(frames));
    }
    return writer.Close();
}

}  // namespace

bool ExportComposition(const Composition& composition, ExportProgress& progress) {
    progress.Report(0);
    const bool written = WriteVideo(composition, progress);
    progress.Report(written ? 100 : -1);
    return written;
}

}  // namespace slidekernel
