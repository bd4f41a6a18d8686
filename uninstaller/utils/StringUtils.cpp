#include "StringUtils.h"

#include <windows.h>

#include <climits>
#include <string>

namespace Utils {

namespace {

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

std::wstring Trim(const std::wstring& text) { return TrimLeft(TrimRight(text)); }

std::wstring MultiByteToWideString(const std::string& text, unsigned int codePage) {
    // The lengths go in and come back from the calls: the converter does not promise a
    // terminator for every input (a lead byte before the end swallows it), so none is assumed.
    const size_t length = std::char_traits<char>::length(text.c_str());
    if (length == 0 || length > static_cast<size_t>(INT_MAX)) return {};
    const int count = static_cast<int>(length);
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), count, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    const int written = MultiByteToWideChar(codePage, 0, text.data(), count, &wide[0], needed);
    if (written <= 0) return {};
    wide.resize(static_cast<size_t>(written));
    return wide;
}

std::string WideToAnsiString(const std::wstring& text) {
    const size_t length = std::char_traits<wchar_t>::length(text.c_str());
    if (length == 0 || length > static_cast<size_t>(INT_MAX)) return {};
    const int count = static_cast<int>(length);
    const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<size_t>(needed), '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, text.data(), count, &narrow[0], needed, nullptr, nullptr);
    if (written <= 0) return {};
    narrow.resize(static_cast<size_t>(written));
    return narrow;
}

std::wstring CopyWideString(const std::wstring& text) { return std::wstring(text); }

}  // namespace Utils
