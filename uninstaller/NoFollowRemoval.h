#pragma once
#include <string>

// Removes whatever holds `path` without ever following a link: a link or junction goes as a link
// (its target untouched), a folder with everything in it (links inside removed as links), a file
// as a file, read-only or not. True when nothing holds the name any more; false when something
// could not be removed (a file in use, for one), whatever was removed before that.
bool RemoveWithoutFollowingLinks(const std::wstring& path);
