#pragma once
// Pictures that are no PNG, for frames named .png: what outside tools leave in a frame folder.
#include <windows.h>

#include <string>

namespace splash_tests {

// An enhanced metafile of a header and an end record whose frame claims widthMm x heightMm;
// GDI+ would open it at that size in pixels. True on success.
bool WriteMetafile(const std::wstring& path, int widthMm, int heightMm);

// A picture of one colour encoded by GDI+ in the format of `mimeType` ("image/bmp",
// "image/jpeg", "image/tiff"). True on success.
bool WriteEncodedPicture(const std::wstring& path, const wchar_t* mimeType, int width, int height, COLORREF colour);

}  // namespace splash_tests
