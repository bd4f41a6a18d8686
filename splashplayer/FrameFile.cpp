#include "FrameFile.h"

#include "PngFrameHeader.h"

#include "win32/UniqueHandle.h"

#include <algorithm>

namespace splash {

namespace {

// How much more is read at a time when the file holds more than its size said.
constexpr size_t kReadStep = size_t{64} << 10;

// Appends up to `count` bytes; false when the read fails. `read` gives how many came, 0 at the end.
bool ReadMore(HANDLE file, std::vector<uint8_t>& bytes, size_t count, DWORD& read) {
    const size_t had = bytes.size();
    bytes.resize(had + count);
    read = 0;
    const bool ok = ReadFile(file, bytes.data() + had, static_cast<DWORD>(count), &read, nullptr) != FALSE;
    bytes.resize(had + (ok ? read : 0));
    return ok;
}

// An ordinary file on a disk: a pipe, a FIFO, a console or another device would hold the
// reader for as long as its writer pleases. Judged on the handle, before anything is read.
bool IsDiskFile(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(file, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFrameFile(const std::wstring& path) {
    const win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !IsDiskFile(file.Get())) return std::nullopt;
    // The start first: whatever is no PNG frame (a picture of another kind) costs no more than
    // these bytes.
    std::vector<uint8_t> bytes;
    DWORD read = 0;
    if (!ReadMore(file.Get(), bytes, kPngSizeBytes, read) || !ReadPngFrameSize(bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    // The size is only a hint: the file is read to its end, whatever it has become meanwhile.
    // Room for one byte more than the hint lets the end show without a larger buffer; blocks
    // beyond what the file needs would cost every paint fresh pages of memory.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0) {
        if (static_cast<uint64_t>(size.QuadPart) > kMaxFrameFileBytes) return std::nullopt;
        bytes.reserve(static_cast<size_t>(size.QuadPart) + 1);
    }
    do {
        const size_t room = bytes.capacity() > bytes.size() ? bytes.capacity() - bytes.size() : kReadStep;
        if (!ReadMore(file.Get(), bytes, std::min(room, kMaxFrameFileBytes + 1 - bytes.size()), read)) {
            return std::nullopt;
        }
        if (bytes.size() > kMaxFrameFileBytes) return std::nullopt;
    } while (read > 0);
    return bytes;
}

}  // namespace splash
