#pragma once
#include <cstddef>
#include <string>

namespace win32 {

// How much removals may do before they leave a name, so that a tree filled by another program
// costs a bounded time however deep or full. A folder listing more names than are left spends
// the rest.
struct RemovalBound {
    int maxDepth;        // levels below the name that names may lie at
    size_t entriesLeft;  // names, over every removal that shares the bound
};

// Removes whatever holds `path` without ever following a link: a link or junction goes as a link
// (its target untouched), a folder with everything in it (links inside removed as links), a file
// as a file, read-only or not. Nothing is done through a handle that leads elsewhere than its
// name shows (Wine opens a Unix link's target), and no file's attributes are changed while it has
// another name. True when nothing holds the name any more; false when something could not be
// removed (a file in use, a link Wine follows, a file with other names that can only go by
// clearing its read-only attribute) or the bound ran out, whatever was removed before that.
bool RemoveWithoutFollowingLinks(const std::wstring& path, RemovalBound& bound);

}  // namespace win32
