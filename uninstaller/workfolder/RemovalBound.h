#pragma once
#include "win32/NoFollowRemoval.h"

#include <cstddef>

// How much the work folder's removals may do before they leave a name: whatever holds a name
// that was only ever this program's (a leftover of a run holds three copies) goes within it, and
// names filled by another program cost a bounded time, however deep or full and however many.
constexpr int kMaxRemovalDepth = 8;          // levels below the name that names may lie at
constexpr size_t kMaxRemovalEntries = 1000;  // names, over every removal that shares the bound

inline win32::RemovalBound WorkFolderRemovalBound() { return {kMaxRemovalDepth, kMaxRemovalEntries}; }
