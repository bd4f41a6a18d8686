#pragma once
#include "GdiPlusHandles.h"

#include <functional>
#include <string>

namespace splash {

// The largest frame file the splash reads. A frame within the pixel bound (PngFrameHeader.h)
// takes at most 8 bytes a pixel, and incompressible data stored as it is takes a little more
// than that with its chunks: 66.4 MB for a 3840 x 2160 frame of 16-bit RGBA noise.
constexpr size_t kMaxFrameFileBytes = size_t{64} << 20;

// Opens a frame file with GDI+ for drawing; empty when the file cannot be opened, is no PNG of a
// size within the frame bounds, or GDI+ cannot read it.
//
// GDI+ recognises a picture by its content and decodes it whole at whatever size it claims, so
// a few hundred bytes could cost gigabytes: the file's first bytes are checked before GDI+ sees
// it. The file is held open, shared for reading only, until GDI+ has opened it, so nobody can
// change it in between; from then on GDI+ holds it the same way or has decoded it.
// `betweenReadAndDecode`, when given, runs after the file has been checked and before the picture
// is decoded: tests change the file there.
ImagePtr OpenFrameImage(const std::wstring& path, const std::function<void()>& betweenReadAndDecode = {});

}  // namespace splash
