#pragma once
#include <optional>
#include <string>

// One value of an ini file, read whole: the fallback when the file or the key is missing, and
// nothing when the value is longer than any path the system can name, so that a value is never
// used cut.
std::optional<std::wstring> ReadProfileValue(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                                             const std::wstring& file);
