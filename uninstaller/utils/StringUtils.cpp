#include "StringUtils.h"

#include <windows.h>

#include <vector>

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
    const char* bytes = text.c_str();  // up to the first NUL byte, terminator included below
    const int needed = MultiByteToWideChar(codePage, 0, bytes, -1, nullptr, 0);
    if (needed <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(needed));
    if (MultiByteToWideChar(codePage, 0, bytes, -1, buffer.data(), needed) <= 0) return {};
    return std::wstring(buffer.data());
}

std::string WideToAnsiString(const std::wstring& text) {
    const wchar_t* wide = text.c_str();
    const int needed = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(needed));
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer.data(), needed, nullptr, nullptr) <= 0) return {};
    return std::string(buffer.data());
}

std::wstring CopyWideString(const std::wstring& text) { return std::wstring(text); }

}  // namespace Utils
