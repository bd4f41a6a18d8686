/*
 * Tells whether two paths name one file and describes one version of an open file, both from the
 * volume serial number and file index that Windows reports for a handle. SameFile opens each path
 * only to read this information; VersionOf adds the size and last write time of a file already
 * open through the C runtime.
 */
#include "FileIdentity.h"

#include <windows.h>

#include <io.h>

#include "FileAccess.h"
#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

namespace slidekernel {
namespace {

struct Identity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

// False when the path does not convert or cannot be opened, so a path that names no existing file
// is never the same as another.
bool IdentityOf(const std::string& utf8Path, Identity& identity) {
    const std::wstring path = win32::WideFromUtf8(utf8Path);
    if (path.empty()) return false;
    // No access asked and every sharing allowed: a file that others have open still counts.
    const win32::UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &information)) return false;
    identity = Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

}  // namespace

std::optional<FileVersion> VersionOf(FILE* file) {
    // The C runtime gives -1 when the descriptor has no system handle behind it.
    const intptr_t handle = _get_osfhandle(_fileno(file));
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == -1 || !GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &information)) {
        return std::nullopt;
    }
    // Joins two 32-bit halves into one 64-bit number: high 1 and low 2 give 4294967298.
    const auto wide = [](DWORD high, DWORD low) { return static_cast<unsigned long long>(high) << 32 | low; };
    return FileVersion{information.dwVolumeSerialNumber, wide(information.nFileIndexHigh, information.nFileIndexLow),
                       wide(information.nFileSizeHigh, information.nFileSizeLow),
                       wide(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime)};
}

bool SameFile(const std::string& utf8A, const std::string& utf8B) {
    Identity a;
    Identity b;
    // Either path failing to open makes the answer false, not an error.
    return IdentityOf(utf8A, a) && IdentityOf(utf8B, b) && a.volume == b.volume && a.indexHigh == b.indexHigh &&
           a.indexLow == b.indexLow;
}

}  // namespace slidekernel
