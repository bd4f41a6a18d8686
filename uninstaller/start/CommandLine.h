#pragma once
#include <map>
#include <string>

// Options of a command line by key; keys compare by UTF-16 code units, so case matters.
using OptionMap = std::map<std::wstring, std::wstring>;

// Splits a whole command line, program path included, by the platform's rules. An element that
// begins with "-" is cut at its first "=" into key and value; any other element, and one
// without "=", is a key with an empty value. The first occurrence of a key counts.
OptionMap ParseCommandLine(const wchar_t* text);
// The key's value, or empty when the map lacks the key.
std::wstring GetCommandLineValue(const OptionMap& options, const std::wstring& key);
// Applies "-instdir" of the process's command line to the settings and loads them from there.
void ApplyCommandLine();
