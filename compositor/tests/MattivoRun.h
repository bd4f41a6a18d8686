#pragma once
// Runs Mattivo.exe as a child process with its standard output and error captured and the
// exact 32-bit exit code read back.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace mattivo_test {

struct RunResult {
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    std::string out;  // standard output bytes
    std::string err;  // standard error bytes
    std::vector<std::wstring> traces;  // debug-output strings, when asked for
};

using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

// Starts Mattivo.exe with `argumentText` placed verbatim after the program path, with the
// given variables added to (or replacing those of) the test's environment.
// With `traces`, the test acts as Mattivo's debugger and collects its debug-output strings.
RunResult RunMattivoRaw(const std::wstring& argumentText, const Environment& environment = {}, bool traces = false);

// The same with one argument per element, each put in double quotes when it holds a blank.
RunResult RunMattivo(const std::vector<std::wstring>& arguments, const Environment& environment = {},
                     bool traces = false);

}  // namespace mattivo_test
