#include "SystemLibrary.h"

#include <cwchar>
#include <string>

namespace Utils {
namespace {

// Whether LoadLibraryExW knows the LOAD_LIBRARY_SEARCH_* flags: systems that have them have
// AddDllDirectory too (a Windows 7 or Vista without the update that brought them has neither).
bool SearchFlagsKnown() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

// The system folder's full path with `fileName` appended; empty when the folder cannot be had.
std::wstring SystemFolderPath(const wchar_t* fileName) {
    const UINT needed = GetSystemDirectoryW(nullptr, 0);  // characters, terminator included
    if (needed == 0) return {};
    std::wstring folder(needed, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), needed);
    if (length == 0 || length >= needed) return {};
    folder.resize(length);
    return folder + L"\\" + fileName;
}

}  // namespace

SystemLibrary::SystemLibrary(const wchar_t* fileName) {
    if (fileName == nullptr || *fileName == L'\0' || std::wcspbrk(fileName, L"\\/:") != nullptr) return;
    if (SearchFlagsKnown()) {
        m_module.Reset(LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        return;
    }
    // Without the flags: the full path, and its imports searched from the DLL's own folder first.
    const std::wstring path = SystemFolderPath(fileName);
    if (!path.empty()) m_module.Reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace Utils
