#pragma once
#include <windows.h>

// The id of the first running process whose executable file name equals `exeName` exactly,
// letter case included; 0 when none does or the process list cannot be read.
DWORD FindProcessIdByName(const wchar_t* exeName);
