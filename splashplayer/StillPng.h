#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace splash {

// The most chunks a frame file may hold up to its IEND. An ordinary frame has a handful; an
// encoder that cuts its data into chunks of 8 KiB, as libpng does, makes about 8,200 for the
// largest frame file the splash reads.
constexpr size_t kMaxPngChunks = 65536;

// Cuts a frame file's bytes down, in place, to the PNG of a still picture: the signature, IHDR,
// then the PLTE, tRNS and IDAT chunks and the small colour chunks (gAMA, cHRM, sRGB, sBIT) as
// they stand and in their order, then IEND. Text, profiles, animation and every other chunk
// are left out: GDI+ inflates compressed text and walks every chunk it is given, at a cost
// without bound, so what it is given must hold nothing but the picture. Bytes after IEND are
// dropped.
//
// False, leaving `png` in no useful state, when the bytes are refused: no PNG signature, IHDR
// not first or its size outside the frame bounds (ReadPngFrameSize), a chunk that runs past
// the end, no IDAT, no IEND, or more than kMaxPngChunks chunks.
bool KeepStillPng(std::vector<uint8_t>& png);

}  // namespace splash
