#pragma once
#include "Composition.h"
#include "ExportProgress.h"

namespace slidekernel {

// Writes the composition as a YUV4MPEG2 video of the output size (picture area and borders),
// one frame per 1/fps second of its duration and at least one frame. Progress rises as frames
// are written and reaches exactly 100 only once the file is closed; a failure reports -1.
// True on success.
bool ExportComposition(const Composition& composition, ExportProgress& progress);

}  // namespace slidekernel
