/*
 * Trims ASCII white space from the ends of wide text into new strings, and converts text between a
 * code page and wide text through the win32 helpers.
 */
#include "StringUtils.h"

#include "win32/TextConversion.h"

#include <string>
#include <string_view>

namespace Utils {

namespace {

// Tab through CR are the codes 9 to 13: tab, LF, VT, FF and CR.
bool IsTrimmedSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

std::wstring TrimLeft(const std::wstring& text) {
    size_t first = 0;
    while (first < text.size() && IsTrimmedSpace(text[first])) ++first;
    return text.substr(first);
}

std::wstring TrimRight(const std::wstring& text) {
    size_t end = text.size();
    while (end > 0 && IsTrimmedSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

// TrimRight runs first: on "  a " it gives "  a", then TrimLeft gives "a".
std::wstring Trim(const std::wstring& text) { return TrimLeft(TrimRight(text)); }

// Both stop at the text's first NUL, as the C strings they once took did.
std::wstring MultiByteToWideString(const std::string& text, unsigned int codePage) {
    // The view is measured from c_str(), so it ends at the first NUL and "ab\0cd" converts as
    // "ab".
    return win32::WideFromCodePage(std::string_view(text.c_str()), codePage);
}

std::string WideToAnsiString(const std::wstring& text) {
    return win32::CodePageFromWide(std::wstring_view(text.c_str()), CP_ACP);
}

std::wstring CopyWideString(const std::wstring& text) { return std::wstring(text); }

}  // namespace Utils
