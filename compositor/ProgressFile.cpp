#include "ProgressFile.h"

#include <windows.h>

#include "Conversions.h"
#include "Utf8.h"

namespace mattivo {

bool ProgressFile::Open(const std::wstring& path) {
    file_ = UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return false;
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(file_.Get(), zero, nullptr, FILE_END)) {
        file_.Reset();
        return false;
    }
    return true;
}

bool ProgressFile::WriteLine(const std::wstring& text) {
    if (!file_) return false;
    const std::string bytes = ToUtf8(text) + "\r\n";
    DWORD written = 0;
    return WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::wstring ProgressLine(double percent, wchar_t decimalSeparator) {
    return L"ExportProgress---" + FloatToStr(percent, decimalSeparator);
}

}  // namespace mattivo
