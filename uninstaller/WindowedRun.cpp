/*
 * Ignores both arguments and returns exit code 0 at once.
 */
#include "WindowedRun.h"

int RunWindowed(HINSTANCE, const std::wstring&) { return 0; }
