/*
 * Formats a printf-style wide message into a heap buffer sized by a counting pass, then sends it
 * to the debugger output; a format error or failed allocation writes nothing.
 */
#include "DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace Utils {

void DebugLog(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    va_list countArgs;
    va_copy(countArgs, args);
    const int length = _vscwprintf(format, countArgs);
    va_end(countArgs);
    if (length >= 0) {
        const size_t size = static_cast<size_t>(length) + 2;
        std::unique_ptr<wchar_t[]> buffer(new (std::nothrow) wchar_t[size]);
        if (buffer && _vsnwprintf(buffer.get(), size, format, args) >= 0) {
            buffer[size - 1] = L'\0';
            OutputDebugStringW(buffer.get());
        }
    }
    va_end(args);
}

}  // namespace Utils
