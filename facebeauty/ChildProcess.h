#pragma once

#include <cstdint>

// Whether a child process of this process has ended, asked from any thread without waiting;
// differs per system (ChildProcessWindows.cpp, ChildProcessLinux.cpp).
namespace child_process {

// True once the child with the system's process id `id` has ended, and for an id that names no
// child of this process (0, or a child already reaped). Leaves the child's end to be collected
// by its owner.
bool HasEnded(std::int64_t id);

}  // namespace child_process
