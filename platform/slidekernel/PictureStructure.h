#pragma once
#include <cstdio>

namespace slidekernel {

// True when the PNG, BMP or JPEG picture in `file` (of `size` bytes) is whole: every length it
// carries stays within the file and its data reach their end (a PNG's IEND chunk, a JPEG's
// end-of-image marker, the last pixel row of a BMP). Checked before the decoder sees the file,
// so that neither a cut file nor a length field it cannot hold makes the decoder allocate for
// it or make up the missing pixels. False for anything else.
bool PictureIsWhole(FILE* file, long long size);

}  // namespace slidekernel
