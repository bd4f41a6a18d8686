#pragma once
#include <string>
#include <vector>

namespace mattivo {

// Splits a process command line into its arguments: blanks and control characters separate,
// double quotes group text (blanks included) and are removed, and there is no escape
// character. The first element, the program's own path, is not returned.
std::vector<std::wstring> SplitArguments(const std::wstring& commandLine);

}  // namespace mattivo
