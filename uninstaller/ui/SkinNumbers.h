#pragma once
// The number forms of the shadow attributes on a skin's Window element.
#include <windows.h>

#include <array>
#include <cstddef>

namespace skin_numbers {

// A decimal number after optional white space and sign; text without digits gives 0.
int ReadNumber(const wchar_t* text);

// `N` numbers: each after the one before it and the single character that follows it, whatever
// that is; numbers missing at the end of the text are 0.
template <std::size_t N>
std::array<int, N> ReadNumbers(const wchar_t* text);

// A Windows colour value (lowest byte red) in hexadecimal, after an optional "#", optional white
// space and an optional "0x".
COLORREF ReadColor(const wchar_t* text);

}  // namespace skin_numbers
