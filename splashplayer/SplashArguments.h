#pragma once
#include <cstdint>

// Reads a millisecond count as wcstoul reads it in base 10 (white space and a sign accepted,
// digits up to the first other character, a minus sign wrapping around 2^32). Missing, empty,
// digitless or out-of-range text gives 0, which the splash replaces by its default.
uint32_t ReadMilliseconds(const wchar_t* text);

// The message for a command line the splash cannot run with, or nullptr when element 0 names
// an existing folder.
const wchar_t* ArgumentError(int count, const wchar_t* const* elements);
