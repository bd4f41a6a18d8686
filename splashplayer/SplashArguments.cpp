#include "SplashArguments.h"

#include <cerrno>
#include <cwchar>

uint32_t ReadMilliseconds(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') return 0;
    errno = 0;
    const unsigned long value = std::wcstoul(text, nullptr, 10);
    if (errno == ERANGE || value > UINT32_MAX) return 0;
    return static_cast<uint32_t>(value);
}
