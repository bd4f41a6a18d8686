#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// Text between a code page (CP_UTF8, CP_ACP, CP_OEMCP, a console's) and UTF-16. The whole view
// is converted, NULs included; a view made from a C string stops at its first NUL. Invalid
// sequences become U+FFFD (to wide) or the code page's default character (from wide). Empty when
// the text is empty, longer than the system converts in one call, or refused.
std::wstring WideFromCodePage(std::string_view text, unsigned codePage);
std::string CodePageFromWide(std::wstring_view text, unsigned codePage);

inline std::wstring WideFromUtf8(std::string_view text) { return WideFromCodePage(text, CP_UTF8); }
inline std::string Utf8FromWide(std::wstring_view text) { return CodePageFromWide(text, CP_UTF8); }

// The text in the code page only when every character has its own form there: no best-fit
// look-alike ("a" for "\u0101") and no default character, so that a name converted this way
// never names another file. Nothing when the text has no such form or is refused.
std::optional<std::string> CodePageFromWideExactly(std::wstring_view text, unsigned codePage);

}  // namespace win32
