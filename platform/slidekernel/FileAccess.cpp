#include "FileAccess.h"

#include <windows.h>

#include <io.h>

#include "win32/TextConversion.h"

namespace slidekernel {
namespace {

// An ordinary file on a disk. A device name (COM1, CON, NUL, a "\\.\" name) opens as well, as a
// character device, a pipe or a raw volume, but a read from a port can wait for ever and one
// from a volume does not end where a file would.
bool IsOrdinaryDiskFile(FILE* file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION information{};
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

UniqueFile OpenFile(const std::string& utf8Path, const wchar_t* mode, int share) {
    const std::wstring path = win32::WideFromUtf8(utf8Path);
    if (path.empty()) return UniqueFile{};
    UniqueFile file{_wfsopen(path.c_str(), mode, share)};
    if (file && !IsOrdinaryDiskFile(file.get())) file.reset();
    return file;
}

bool ReadWholeFile(const std::string& utf8Path, size_t limit, std::string& bytes) {
    UniqueFile file = OpenFile(utf8Path, L"rb");
    if (!file) return false;
    if (_fseeki64(file.get(), 0, SEEK_END) != 0) return false;
    const long long size = _ftelli64(file.get());
    if (size < 0 || static_cast<unsigned long long>(size) > limit) return false;
    if (_fseeki64(file.get(), 0, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}  // namespace slidekernel
