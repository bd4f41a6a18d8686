#pragma once
#include <cstdio>

namespace slidekernel {

// True when the PNG, BMP or JPEG picture in `file` (of `size` bytes) is whole: every length it
// carries stays within the file and its data reach their end (a PNG's IEND chunk, a JPEG's
// end-of-image marker, the last pixel row of a BMP). Checked before the decoder sees the file,
// so that neither a cut file nor a length field it cannot hold makes the decoder allocate for
// it or make up the missing pixels. A JPEG must also keep to the bounds on its scans below.
// False for anything else.
bool PictureIsWhole(FILE* file, long long size);

// A JPEG's decoder goes over the whole picture once a scan, so what a JPEG costs to decode
// grows with its scans, which cost ten bytes each. Real pictures have a handful (a
// progressive colour picture about ten); a JPEG of more scans than kMaxJpegScans, or whose
// scans times pixels pass kMaxJpegScanPixels (64 scans of an 8192 x 8192 picture), is
// refused as unreadable before it is decoded. A sequential (baseline) JPEG codes each of its
// components in one scan, so it may have no more scans than components.
constexpr int kMaxJpegScans = 256;
constexpr long long kMaxJpegScanPixels = 64LL * 8192 * 8192;

}  // namespace slidekernel
