/*
 * Converts wide text to a code page in two passes: the first measures the result in bytes, and the
 * second fills a buffer of exactly that size.
 */
#include "Utf8.h"

#include <windows.h>

namespace mattivo {

std::string ToCodePage(const std::wstring& text, unsigned codePage) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // A failed measurement gives an empty string.
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string ToUtf8(const std::wstring& text) { return ToCodePage(text, CP_UTF8); }

}  // namespace mattivo
