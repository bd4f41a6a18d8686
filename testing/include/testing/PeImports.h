#pragma once
#include <string>
#include <vector>

namespace testing_support {

// The DLL names a program file names in its import directory (loaded before the program's first
// line runs) and in its delay-import directory, as written in the file.
struct PeImports {
    std::vector<std::string> loadTime;
    std::vector<std::string> delayLoaded;
};

// Reads the import directories of a 32- or 64-bit PE file. Every offset, count and name is checked
// against the file before it is used; a file that does not hold what its headers say is refused
// with false and a reason in `error`.
bool ReadPeImports(const std::wstring& path, PeImports& imports, std::string& error);
bool ParsePeImports(const std::string& file, PeImports& imports, std::string& error);

}  // namespace testing_support
