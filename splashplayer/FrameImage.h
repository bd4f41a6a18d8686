#pragma once
#include "FrameFile.h"
#include "GdiPlusHandles.h"

#include <functional>
#include <string>

namespace splash {

// Opens a frame file with GDI+ for drawing; empty when the file cannot be read (ReadFrameFile),
// its chunks are refused (KeepStillPng), its image data do not inflate to exactly what its
// picture needs (PngImageDataFits) or GDI+ cannot read the picture.
//
// GDI+ recognises a picture by its content, decodes it whole at whatever size it claims and
// reads every chunk it is given, so a small file could cost gigabytes and minutes. The file is
// read once, checked, cut down to its still picture, and GDI+ decodes those bytes from memory
// (a stream over them, not a copy): what it decodes is what was checked, whatever happens to
// the file meanwhile.
//
// `betweenReadAndDecode`, when given, runs after the file has been read and checked and before
// the picture is decoded: tests change the file there.
ImagePtr OpenFrameImage(const std::wstring& path, const std::function<void()>& betweenReadAndDecode = {});

}  // namespace splash
