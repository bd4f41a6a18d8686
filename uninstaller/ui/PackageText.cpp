#include "PackageText.h"

#include <windows.h>

#include <new>

std::unique_ptr<char[]> WideToAnsiPath(const wchar_t* path) {
    if (path == nullptr) {
        return nullptr;
    }
    const int wideLength = lstrlenW(path);
    // Best-fit mapping would turn a character without an ANSI form into a look-alike ("a" for
    // "\u0101") and so name another file; such a path has no ANSI form instead. The UTF-8 code
    // page represents everything and takes neither option.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    const int length =
        WideCharToMultiByte(CP_ACP, flags, path, wideLength, nullptr, 0, nullptr, usedDefaultOut);
    if (length <= 0 || usedDefault) {
        return nullptr;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
    if (!text) {
        return nullptr;
    }
    // Only what the second call wrote is taken, and the terminator is this function's own.
    const int written = WideCharToMultiByte(CP_ACP, flags, path, wideLength, text.get(), length, nullptr, nullptr);
    if (written <= 0) {
        return nullptr;
    }
    text[written] = '\0';
    return text;
}

void ReplaceAllText(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    if (from.empty()) {
        return;
    }
    // A shorter replacement shrinks the text, so searching again from the start comes to an end;
    // a new match can begin no earlier than just before the replaced place, so the search resumes
    // there. A replacement that is not shorter could bring a match back for ever ("a" by "aa"),
    // so the search then resumes after it.
    const bool shrinks = to.size() < from.size();
    size_t position = 0;
    while ((position = text.find(from, position)) != std::wstring::npos) {
        text.replace(position, from.size(), to);
        if (shrinks) {
            position = position >= from.size() - 1 ? position - (from.size() - 1) : 0;
        } else {
            position += to.size();
        }
    }
}
