#pragma once
// PNG frames whose picture is small and ordinary but which carry chunks a decoder may pay for
// without bound: compressed text that inflates to hundreds of MiB, or tens of thousands of
// chunks. What hostile or careless tools leave in a frame folder.
#include <windows.h>

#include <cstdint>
#include <string>

namespace splash_tests {

// A zlib stream that inflates to `count` zero bytes, about 1/158 of that in size.
std::string ZlibOfZeros(uint64_t count);

// The PNG `png` (signature, IHDR first) with `chunks` (whole chunks) inserted after its IHDR.
std::string WithChunksAfterHeader(const std::string& png, const std::string& chunks);

// The PNG `png` with its data (one IDAT chunk, as SolidPngBytes writes it) split into IDAT
// chunks of at most `pieceBytes` bytes each.
std::string WithDataSplit(const std::string& png, size_t pieceBytes);

// A `type` ("zTXt" or "iTXt") chunk of a keyword and compressed text of `inflatedBytes` zeros.
std::string InflatingTextChunk(const char* type, uint64_t inflatedBytes);

// `count` chunks of `type`, each with a short text of its own.
std::string ManyChunks(const char* type, int count);

// An 8-bit grey width x height PNG whose one IDAT chunk holds `zlibData`, whatever that
// inflates to.
std::string GreyFrameWithData(uint32_t width, uint32_t height, const std::string& zlibData);

// A solid width x height PNG of `colour` as SolidPngBytes writes it.
std::string SolidFrame(int width, int height, COLORREF colour);

}  // namespace splash_tests
