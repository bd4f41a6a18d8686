#pragma once
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

// Creates the folder `path` with the given rights and opens it in the same call, never through a
// link and only when nothing holds the name yet. The handle is the folder made: held without
// sharing delete, its name cannot change and nothing else can be put under it while it is open.
// Invalid when the folder could not be made.
win32::UniqueHandle CreateHeldFolder(const std::wstring& path, SECURITY_ATTRIBUTES* attributes);
