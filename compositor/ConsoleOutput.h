#pragma once
#include <string>

namespace mattivo {

// Writes a text and CR LF to standard output: in the console's output code page when standard
// output is a console, else in the system's ANSI code page.
void WriteConsoleLine(const std::wstring& text);

// Writes a text and CR LF to standard error in the system's OEM code page.
void WriteErrorLine(const std::wstring& text);

}  // namespace mattivo
