#pragma once
#include <string>

// The full path of the running program, however long.
std::wstring GetProgramPath();
// The path without its last component, as PathRemoveFileSpecW leaves it ("C:\" for a root).
std::wstring RemoveFileSpec(const std::wstring& path);
