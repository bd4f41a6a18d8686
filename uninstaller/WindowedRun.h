#pragma once
#include <windows.h>

#include <string>

// The windowed uninstall of a copy started with a non-empty install folder; returns the process
// exit code. The main window does not exist yet, so for now this returns 0 at once.
int RunWindowed(HINSTANCE instance, const std::wstring& installDir);
