#include "ProgressFile.h"

#include <windows.h>

#include "Conversions.h"
#include "win32/TextConversion.h"

namespace mattivo {

namespace {

struct Identity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const Identity& other) const {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

// The volume and file index of an open file, which no spelling of its path (case, slashes,
// short names, links) changes.
bool IdentityOf(HANDLE file, Identity& identity) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return false;
    identity = Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

// Opens an existing file or folder for no more than reading its attributes (and `access`),
// sharing everything: a file the engine has open still counts.
win32::UniqueHandle OpenToCompare(const std::wstring& path, DWORD access = 0) {
    return win32::UniqueHandle(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool IsOneOf(const Identity& own, const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths) {
        Identity other;
        if (path.empty()) continue;
        const win32::UniqueHandle file = OpenToCompare(path);
        if (file && IdentityOf(file.Get(), other) && other == own) return true;
    }
    return false;
}

// Removes the file made under `path`, unless something else has taken that name meanwhile.
void TakeBack(const std::wstring& path, const Identity& made) {
    const win32::UniqueHandle file = OpenToCompare(path, DELETE);
    Identity now;
    if (!file || !IdentityOf(file.Get(), now) || !(now == made)) return;
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file.Get(), FileDispositionInfo, &remove, sizeof remove);
}

}  // namespace

bool ProgressFile::Open(const std::wstring& path, const std::vector<std::wstring>& runFiles) {
    win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool made = static_cast<bool>(file);
    if (!made) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
        file = win32::UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
    }
    Identity own;
    if (!IdentityOf(file.Get(), own)) return false;
    if (IsOneOf(own, runFiles)) {
        // Made here, it was the output's name in another spelling: it must not stay behind as
        // an empty output.
        file.Reset();
        if (made) TakeBack(path, own);
        return false;
    }
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(file.Get(), zero, nullptr, FILE_END)) return false;
    file_ = std::move(file);
    return true;
}

bool ProgressFile::WriteLine(const std::wstring& text) {
    if (!file_) return false;
    const std::string bytes = win32::Utf8FromWide(text) + "\r\n";
    DWORD written = 0;
    return WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::wstring ProgressLine(double percent, wchar_t decimalSeparator) {
    return L"ExportProgress---" + FloatToStr(percent, decimalSeparator);
}

}  // namespace mattivo
