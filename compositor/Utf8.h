#pragma once
#include <string>

namespace mattivo {

// The UTF-8 bytes of a wide text (no terminating NUL in the result).
std::string ToUtf8(const std::wstring& text);

// A wide text in the given code page (CP_UTF8, CP_ACP, CP_OEMCP, a console code page).
std::string ToCodePage(const std::wstring& text, unsigned codePage);

}  // namespace mattivo
