#pragma once
#include <string>

// Frame order: by the number at the start of each file name, read as wcstol reads it with
// base detection (so "010" is octal 8, "0x1A" is 26 and a name without a number counts as 0).
bool FrameNameLess(const std::wstring& first, const std::wstring& second);

// The number FrameNameLess orders by.
long FrameNumber(const std::wstring& name);
