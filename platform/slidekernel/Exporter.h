#pragma once
#include "Composition.h"
#include "ExportProgress.h"

namespace slidekernel {

// Writes the composition as a YUV4MPEG2 video of the output size (picture area and borders),
// one frame per 1/fps second of its duration. The file is written beside the output under a
// temporary name and put in place only when complete. Progress rises as frames are written
// and reaches exactly 100 only once the file is in place; a failure reports -1 and leaves
// any earlier output as it was. It fails for a composition of no length or longer than a day
// (the most one export writes), an output that is one of the composition's own files, a
// medium that cannot be opened and a frame that cannot be read. True on success.
bool ExportComposition(const Composition& composition, ExportProgress& progress);

}  // namespace slidekernel
