#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace slidekernel {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// The engine takes UTF-8 paths; Windows opens files by their UTF-16 names.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// Opens a file by its UTF-8 path with a C runtime mode ("rb", "wb"); empty on failure and
// for anything but an ordinary disk file (a device such as COM1, CON or NUL is no file here).
UniqueFile OpenFile(const std::string& utf8Path, const wchar_t* mode);

// Reads at most `limit` bytes of a file; false when it cannot be read or is larger.
bool ReadWholeFile(const std::string& utf8Path, size_t limit, std::string& bytes);

}  // namespace slidekernel
