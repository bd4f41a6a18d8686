/*
 * Turns skin attribute text into colours, rectangles, sizes, integers and flags. The rectangle and
 * size readers share one list reader, which sets any number it cannot read to zero.
 */
#include "AttributeText.h"

#include <cwchar>
#include <cwctype>

namespace DuiLib {
namespace {

// Reads up to `count` integers separated by any single non-digit character; returns how many.
int ParseIntegers(const std::wstring& text, long* values, int count) {
    const wchar_t* cursor = text.c_str();
    int read = 0;
    // Each pass reads one number and skips exactly one separator, and wcstol skips leading spaces.
    // So "1, 2" reads 1 and 2. But "1,,2" stops at the second comma and yields 1, 0.
    for (; read < count && *cursor != L'\0'; ++read) {
        wchar_t* end = nullptr;
        values[read] = std::wcstol(cursor, &end, 10);
        if (end == cursor) {
            break;
        }
        cursor = end;
        if (*cursor != L'\0') {
            ++cursor;
        }
    }
    // Every slot after a failed or missing number is zeroed, so callers never see uninitialised
    // values.
    for (int i = read; i < count; ++i) {
        values[i] = 0;
    }
    return read;
}

}  // namespace

DWORD ParseColor(const std::wstring& text) {
    const wchar_t* digits = text.c_str();
    while (std::iswspace(*digits)) {
        ++digits;
    }
    if (*digits == L'#') {
        ++digits;
    } else if (digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X')) {
        digits += 2;
    }
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(digits, &end, 16);
    if (end == digits) {
        return 0;
    }
    // Six digits name an opaque RGB colour.
    return end - digits <= 6 ? static_cast<DWORD>(value) | 0xFF000000u : static_cast<DWORD>(value);
}

RECT ParseRect(const std::wstring& text) {
    long values[4];
    ParseIntegers(text, values, 4);
    return RECT{values[0], values[1], values[2], values[3]};
}

SIZE ParseSize(const std::wstring& text) {
    long values[2];
    ParseIntegers(text, values, 2);
    return SIZE{values[0], values[1]};
}

int ParseInt(const std::wstring& text) {
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

bool ParseBool(const std::wstring& text) {
    return _wcsicmp(text.c_str(), L"true") == 0;
}

}  // namespace DuiLib
