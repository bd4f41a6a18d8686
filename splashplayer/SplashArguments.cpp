/*
 * Parses the splash's command-line values: a millisecond count, and a check that the first
 * argument names an existing folder, with a message when it does not.
 */
#include "SplashArguments.h"

#include <cerrno>
#include <cwchar>

#include <windows.h>

uint32_t ReadMilliseconds(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') return 0;
    // errno is cleared first so that an ERANGE seen here can only come from this call.
    errno = 0;
    const unsigned long value = std::wcstoul(text, nullptr, 10);
    if (errno == ERANGE || value > UINT32_MAX) return 0;
    return static_cast<uint32_t>(value);
}

const wchar_t* ArgumentError(int count, const wchar_t* const* elements) {
    if (count < 1 || elements == nullptr) return L"参数个数小于1";
    const DWORD attributes = GetFileAttributesW(elements[0]);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return L"图片路径不存在";
    }
    return nullptr;
}
