#pragma once

// Limits later library loads by name to the system folder and takes the current directory out
// of the search order. Failures are ignored: start-up goes on either way.
void HardenDllSearchPath();
