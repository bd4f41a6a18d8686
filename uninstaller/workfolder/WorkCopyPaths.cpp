#include "WorkCopyPaths.h"

#include <windows.h>

#include <cstdlib>

namespace {

// The program's own drive and folder joined with `name` and ".exe"; empty when it does not fit.
void CopyPathBesideProgram(const wchar_t* name, wchar_t* path) {
    path[0] = L'\0';
    wchar_t program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t folder[_MAX_DIR] = {};
    if (_wsplitpath_s(program, drive, _MAX_DRIVE, folder, _MAX_DIR, nullptr, 0, nullptr, 0) != 0) return;
    if (_wmakepath_s(path, kCopyPathCapacity, drive, folder, name, L".exe") != 0) path[0] = L'\0';
}

}  // namespace

std::wstring GetWorkerCopyPath() {
    wchar_t path[kCopyPathCapacity];
    CopyPathBesideProgram(L"lumetra_clearvo_worker", path);
    return path;
}

void GetInstallerCopyPath(wchar_t* path) { CopyPathBesideProgram(L"lumetra_inst", path); }
