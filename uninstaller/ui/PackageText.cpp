#include "PackageText.h"

#include "win32/TextConversion.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

std::unique_ptr<char[]> WideToAnsiPath(const wchar_t* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // Best-fit mapping would turn a character without an ANSI form into a look-alike ("a" for
    // "\u0101") and so name another file; such a path has no ANSI form instead.
    const std::optional<std::string> ansi = win32::CodePageFromWideExactly(path, CP_ACP);
    if (!ansi || ansi->empty()) {
        return nullptr;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[ansi->size() + 1]);
    if (!text) {
        return nullptr;
    }
    std::copy(ansi->begin(), ansi->end(), text.get());
    text[ansi->size()] = '\0';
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
