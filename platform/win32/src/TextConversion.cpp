#include "win32/TextConversion.h"

#include <climits>

namespace win32 {
namespace {

// The one-call limit of the conversion functions (their counts are ints).
template <typename Char>
bool Convertible(std::basic_string_view<Char> text) {
    return !text.empty() && text.size() <= static_cast<size_t>(INT_MAX);
}

// CP_ACP and CP_OEMCP stand for the system's code pages, which may be UTF-8 themselves.
unsigned RealCodePage(unsigned codePage) {
    if (codePage == CP_ACP) return GetACP();
    if (codePage == CP_OEMCP) return GetOEMCP();
    return codePage;
}

std::optional<std::string> FromWide(std::wstring_view text, unsigned codePage, DWORD flags, BOOL* usedDefault) {
    const int count = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(codePage, flags, text.data(), count, nullptr, 0, nullptr, usedDefault);
    if (needed <= 0) return std::nullopt;
    std::string narrow(static_cast<size_t>(needed), '\0');
    // Only what the second call wrote is kept.
    const int written = WideCharToMultiByte(codePage, flags, text.data(), count, narrow.data(), needed, nullptr, nullptr);
    if (written <= 0) return std::nullopt;
    narrow.resize(static_cast<size_t>(written));
    return narrow;
}

}  // namespace

std::wstring WideFromCodePage(std::string_view text, unsigned codePage) {
    if (!Convertible(text)) return {};
    const int count = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), count, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    const int written = MultiByteToWideChar(codePage, 0, text.data(), count, wide.data(), needed);
    if (written <= 0) return {};
    wide.resize(static_cast<size_t>(written));
    return wide;
}

std::string CodePageFromWide(std::wstring_view text, unsigned codePage) {
    if (!Convertible(text)) return {};
    return FromWide(text, codePage, 0, nullptr).value_or(std::string());
}

std::optional<std::string> CodePageFromWideExactly(std::wstring_view text, unsigned codePage) {
    if (text.empty()) return std::string();
    if (!Convertible(text)) return std::nullopt;
    codePage = RealCodePage(codePage);
    // UTF-8 and UTF-7 take neither best-fit mapping nor a default character, and refuse to be
    // asked; UTF-8 would put the replacement character in place of a lone surrogate instead.
    if (codePage == CP_UTF8) return FromWide(text, codePage, WC_ERR_INVALID_CHARS, nullptr);
    if (codePage == CP_UTF7) return FromWide(text, codePage, 0, nullptr);
    BOOL usedDefault = FALSE;
    std::optional<std::string> narrow = FromWide(text, codePage, WC_NO_BEST_FIT_CHARS, &usedDefault);
    if (usedDefault) return std::nullopt;
    return narrow;
}

}  // namespace win32
