#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace DuiLib {

// Reads a whole file; false when it cannot be read, is empty or larger than `maxSize`
// (0: no limit).
bool ReadFileBytes(const std::wstring& path, std::size_t maxSize, std::vector<BYTE>& bytes);
// A drive path ("C:...") or a UNC path.
bool IsAbsolutePath(const std::wstring& path);

}  // namespace DuiLib
