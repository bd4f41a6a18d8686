/*
 * Caches the user's decimal separator in a function-local static, filled by the first call.
 */
#include "FormatSettings.h"

#include <windows.h>

namespace mattivo {
namespace {

wchar_t ReadUserDecimalSeparator() {
    wchar_t text[8] = {};
    // A result above 1 means at least one character besides the NUL.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, 8) > 1) return text[0];
    return L'.';
}

}  // namespace

wchar_t DecimalSeparator() {
    static const wchar_t separator = ReadUserDecimalSeparator();
    return separator;
}

}  // namespace mattivo
