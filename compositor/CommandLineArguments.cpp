/*
 * Splits a command line in one left-to-right pass: blanks between tokens are skipped, and a token
 * runs to the next blank met outside quotes, so a"b c"d gives the single token ab cd.
 */
#include "CommandLineArguments.h"

namespace mattivo {
namespace {

// Tabs, CR, LF and NUL also count as blanks.
bool IsSeparator(wchar_t c) { return c <= L' '; }

}  // namespace

std::vector<std::wstring> SplitArguments(const std::wstring& commandLine) {
    std::vector<std::wstring> tokens;
    size_t i = 0;
    const size_t n = commandLine.size();
    while (true) {
        while (i < n && IsSeparator(commandLine[i])) ++i;
        if (i >= n) break;
        std::wstring token;
        bool quoted = false;
        for (; i < n && (quoted || !IsSeparator(commandLine[i])); ++i) {
            if (commandLine[i] == L'"') {
                quoted = !quoted;
            } else {
                token += commandLine[i];
            }
        }
        tokens.push_back(std::move(token));
    }
    if (!tokens.empty()) tokens.erase(tokens.begin());
    return tokens;
}

}  // namespace mattivo
