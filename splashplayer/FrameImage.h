#pragma once
#include "GdiPlusHandles.h"

#include <string>

namespace splash {

// Opens a frame file with GDI+ for drawing; empty when the file cannot be opened, is no PNG of a
// size within the frame bounds, or GDI+ cannot read it.
//
// GDI+ recognises a picture by its content and decodes it whole at whatever size it claims, so
// a few hundred bytes could cost gigabytes: the file's first bytes are checked before GDI+ sees
// it. The file is held open, shared for reading only, until GDI+ has opened it, so nobody can
// change it in between; from then on GDI+ holds it the same way or has decoded it.
ImagePtr OpenFrameImage(const std::wstring& path);

}  // namespace splash
