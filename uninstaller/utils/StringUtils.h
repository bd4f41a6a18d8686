#pragma once
#include <string>

namespace Utils {

// White space here is exactly tab, LF, VT, FF, CR and the blank; characters above 127 (the
// no-break and ideographic spaces among them) are kept.
std::wstring TrimLeft(const std::wstring& text);
std::wstring TrimRight(const std::wstring& text);
std::wstring Trim(const std::wstring& text);

// Converts text up to its first NUL byte; invalid sequences become U+FFFD instead of failing.
// Code page 0 is the ANSI code page, 65001 UTF-8. Empty when the system refuses the text.
std::wstring MultiByteToWideString(const std::string& text, unsigned int codePage);
// Wide text to the ANSI code page; empty when the system refuses the text.
std::string WideToAnsiString(const std::wstring& text);
std::wstring CopyWideString(const std::wstring& text);

}  // namespace Utils
