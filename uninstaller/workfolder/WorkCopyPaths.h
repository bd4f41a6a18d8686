#pragma once
#include <cstddef>
#include <string>

// Paths of the copies the first start placed beside the running program in the work folder.
constexpr size_t kCopyPathCapacity = 260;

// The worker copy, "lumetra_clearvo_worker.exe" beside the program.
std::wstring GetWorkerCopyPath();
// The installer copy, "lumetra_inst.exe" beside the program, into a buffer of kCopyPathCapacity
// characters (empty when the path does not fit).
void GetInstallerCopyPath(wchar_t* path);
