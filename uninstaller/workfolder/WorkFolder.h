#pragma once
#include "HeldFolder.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <functional>
#include <string>

class WorkFolderSecurity;

// A work folder made anew for this run.
struct WorkFolder {
    // Ends in a backslash; empty when no folder could be made.
    std::wstring path;
    // Held open, without sharing delete, until the copies have been started: the folder cannot be
    // renamed away and something else put under its name meanwhile.
    win32::UniqueHandle hold;
};

// The call that creates the folder and opens it at once, CreateHeldFolder unless a test looks at
// what it is handed or acts right after it.
using CreateFolderFunction =
    std::function<win32::UniqueHandle(const std::wstring& path, SECURITY_ATTRIBUTES* attributes)>;

// How many names beside the first a run tries when an old folder cannot be removed.
constexpr int kWorkFolderSuffixes = 99;

// Makes the folder `base` (no trailing backslash) anew with the given rights: whatever holds the
// name is removed first, never followed if it is a link, within one removal bound for all names
// tried. When that cannot be done (a copy of an earlier run still running from there, a name whose
// handle leads elsewhere, more than the bound), the name with ".1", ".2" and so on is made the same
// way. An old folder is never reused. A made folder counts only when the handle the create call
// gave shows an empty folder and its name shows no link. On failure the path is empty.
WorkFolder MakeWorkFolder(const std::wstring& base, WorkFolderSecurity& security,
                          const CreateFolderFunction& create = &CreateHeldFolder);
