#include "FileAccess.h"

#include <windows.h>

namespace slidekernel {

std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0);
    if (count <= 0) return {};
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

UniqueFile OpenFile(const std::string& utf8Path, const wchar_t* mode) {
    const std::wstring path = WideFromUtf8(utf8Path);
    if (path.empty()) return UniqueFile{};
    return UniqueFile{_wfopen(path.c_str(), mode)};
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
