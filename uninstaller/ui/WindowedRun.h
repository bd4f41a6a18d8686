#pragma once
#include <windows.h>

#include <string>

// The windowed uninstall of a copy started with a non-empty install folder: the main window
// until it is gone. Returns the process exit code: 0, or -1 when another windowed run is going.
int RunWindowed(HINSTANCE instance, const std::wstring& installDir);

// A first start that could not make its work folder: says so in the program's own message box and
// gives the exit code -1.
int ReportNoWorkFolder(HINSTANCE instance);
