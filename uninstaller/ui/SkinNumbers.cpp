/*
 * Parses the shadow attributes' decimal lists and hexadecimal colours with wcstol and wcstoul,
 * relying on where each library parse stopped.
 */
#include "SkinNumbers.h"

#include <cwchar>

namespace skin_numbers {

namespace {

// Reads one number and leaves `end` where it stops.
int ReadNumberAt(const wchar_t* text, const wchar_t** end) {
    wchar_t* stop = nullptr;
    // With no digits wcstol sets stop back to text, so ReadNumbers then skips exactly one
    // character.
    const long value = std::wcstol(text, &stop, 10);
    *end = stop;
    return static_cast<int>(value);
}

}  // namespace

int ReadNumber(const wchar_t* text) {
    const wchar_t* end = nullptr;
    return ReadNumberAt(text, &end);
}

template <std::size_t N>
std::array<int, N> ReadNumbers(const wchar_t* text) {
    std::array<int, N> numbers{};
    const wchar_t* next = text;
    for (std::size_t i = 0; i < N; ++i) {
        const wchar_t* end = nullptr;
        numbers[i] = ReadNumberAt(next, &end);
        // E.g. "3,4" with N 4: the 3 ends at the comma, the 4 ends the text, giving 3, 4, 0, 0.
        if (*end == L'\0') break;  // the rest stay 0
        next = end + 1;
    }
    return numbers;
}

// Only these two counts can be used from other files.
template std::array<int, 2> ReadNumbers<2>(const wchar_t* text);
template std::array<int, 4> ReadNumbers<4>(const wchar_t* text);

COLORREF ReadColor(const wchar_t* text) {
    if (*text == L'#') ++text;
    return static_cast<COLORREF>(std::wcstoul(text, nullptr, 16));
}

}  // namespace skin_numbers
