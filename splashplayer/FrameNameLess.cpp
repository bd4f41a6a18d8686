#include "FrameNameLess.h"

#include <cwchar>

long FrameNumber(const std::wstring& name) {
    // wcstol clamps to LONG_MIN/LONG_MAX on overflow, which are the 32-bit limits on Windows.
    return std::wcstol(name.c_str(), nullptr, 0);
}

bool FrameNameLess(const std::wstring& first, const std::wstring& second) {
    return FrameNumber(first) < FrameNumber(second);
}
