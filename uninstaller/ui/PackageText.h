#pragma once
// Text routines of the skin-package reader.
#include <memory>
#include <string>

// The path in the ANSI code page, zero-terminated; none when the conversion gives nothing or
// a character has no exact ANSI form.
std::unique_ptr<char[]> WideToAnsiPath(const wchar_t* path);

// Replaces, in place, every occurrence of `from` in `text` by `to`. An empty `from` changes
// nothing.
void ReplaceAllText(std::wstring& text, const std::wstring& from, const std::wstring& to);
