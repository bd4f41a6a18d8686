#pragma once
#include <string>

namespace testing_support {

enum class JpegCoding { Baseline, Progressive };

// A grey JPEG of `width` x `height` made of `scans` scans that carry no coded data at all:
// a decoder reads the missing bits as zeros, so every scan decodes every block to mid grey
// (128) at the full cost of a scan. Ten bytes a scan, so a picture of thousands of scans
// is a few kilobytes. With three components (YCbCr) each scan codes one of them in turn.
std::string GreyJpegOfEmptyScans(int width, int height, int scans, JpegCoding coding, int components = 1);

}  // namespace testing_support
