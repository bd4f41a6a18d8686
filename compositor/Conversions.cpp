/*
 * Parses and formats numbers by hand, so the result never depends on the C runtime's locale. It
 * reads integers, with optional hexadecimal prefixes, and reals that use a caller-chosen decimal
 * separator. It prints reals in a general 15-digit form. Texts that do not parse raise
 * ConversionError, which carries the text. SplitAtCommas cuts list values such as the -pos and
 * -rgb texts into parts.
 */
#include "Conversions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mattivo {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexDigitValue(wchar_t c) {
    if (IsDigit(c)) return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// runtime_error gets an ASCII copy of the message, with each non-ASCII code unit replaced by '?';
// Message() keeps the full wide text.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

[[noreturn]] void ThrowNotInteger(const std::wstring& text) {
    throw ConversionError(L"'" + text + L"' is not a valid integer value");
}

[[noreturn]] void ThrowNotFloat(const std::wstring& text) {
    throw ConversionError(L"'" + text + L"' is not a valid floating point value");
}

}  // namespace

ConversionError::ConversionError(const std::wstring& message)
    : std::runtime_error(Narrow(message)), message_(message) {}

int32_t StrToInt(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    bool hex = false;
    // A sign may come before the prefix, so "-$10" gives -16.
    if (i < text.size() && (text[i] == L'$' || text[i] == L'x' || text[i] == L'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        hex = true;
        i += 2;
    }
    // A text made only of blanks, a sign or a prefix has no digits and is rejected.
    if (i >= text.size()) ThrowNotInteger(text);

    // Accumulate the magnitude; the limit keeps it inside what the 32-bit result can hold.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - L'0' : -1);
        if (digit < 0) ThrowNotInteger(text);
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checked after every digit, so the 64-bit magnitude can never wrap: "2147483648" fails,
        // while "-2147483648" passes under the limit 0x80000000.
        if (magnitude > limit) ThrowNotInteger(text);
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negating in unsigned arithmetic keeps the edge values defined: "-$80000000" gives the bits
    // 0x80000000, which read as -2147483648.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

double StrToFloat(const std::wstring& text, wchar_t decimalSeparator) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;

    // Check the shape ourselves and hand strtod a plain C-locale text.
    std::string plain;
    size_t i = begin;
    if (i < end && (text[i] == L'+' || text[i] == L'-')) plain += static_cast<char>(text[i++]);
    // Digits before and after the separator count together, so ".5" and "5." are accepted but a
    // lone separator is not.
    size_t digits = 0;
    for (; i < end && IsDigit(text[i]); ++i, ++digits) plain += static_cast<char>(text[i]);
    // The user's separator is copied as '.'. A '.' typed under a ',' separator stops the scan, and
    // the leftover check then rejects the text.
    if (i < end && text[i] == decimalSeparator) {
        plain += '.';
        for (++i; i < end && IsDigit(text[i]); ++i, ++digits) plain += static_cast<char>(text[i]);
    }
    if (digits == 0) ThrowNotFloat(text);
    if (i < end && (text[i] == L'e' || text[i] == L'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == L'+' || text[i] == L'-')) plain += static_cast<char>(text[i++]);
        size_t exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits) plain += static_cast<char>(text[i]);
        if (exponentDigits == 0) ThrowNotFloat(text);
    }
    if (i != end) ThrowNotFloat(text);

    errno = 0;
    const double value = std::strtod(plain.c_str(), nullptr);
    // Only overflow to infinity is refused; an underflow also sets ERANGE, but the tiny or zero
    // value from strtod is returned.
    if (errno == ERANGE && std::isinf(value)) ThrowNotFloat(text);
    return value;
}

std::wstring FloatToStr(double value, wchar_t decimalSeparator) {
    if (std::isnan(value)) return L"NAN";
    if (std::isinf(value)) return value > 0 ? L"INF" : L"-INF";
    if (value == 0) return L"0";

    // 15 significant digits, rounded by the C runtime: d.dddddddddddddde±x
    char buffer[40];
    // The %.14e text is one digit, '.', 14 digits, 'e', sign, exponent, so offsets 0, 2 and 17
    // pick these out. fabs keeps a minus sign from shifting them.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    digits += buffer[0];
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::wstring out = value < 0 ? L"-" : L"";
    // Example: 1234.5 gives digits 12345 and exponent 3, so whole is 4 and the output is 1234.5.
    // 0.00012 has exponent -4 and gets three padding zeros (0.00012). 0.000001 has exponent -6 and
    // becomes 1E-6.
    if (exponent >= 15 || exponent < -5) {
        out += static_cast<wchar_t>(digits[0]);
        if (digits.size() > 1) {
            out += decimalSeparator;
            for (size_t k = 1; k < digits.size(); ++k) out += static_cast<wchar_t>(digits[k]);
        }
        out += L'E';
        out += std::to_wstring(exponent);
        return out;
    }
    if (exponent < 0) {
        out += L'0';
        out += decimalSeparator;
        out.append(static_cast<size_t>(-exponent - 1), L'0');
        for (char c : digits) out += static_cast<wchar_t>(c);
        return out;
    }
    const size_t whole = static_cast<size_t>(exponent) + 1;
    for (size_t k = 0; k < whole; ++k) out += k < digits.size() ? static_cast<wchar_t>(digits[k]) : L'0';
    if (digits.size() > whole) {
        out += decimalSeparator;
        for (size_t k = whole; k < digits.size(); ++k) out += static_cast<wchar_t>(digits[k]);
    }
    return out;
}

std::vector<std::wstring> SplitAtCommas(const std::wstring& text) {
    std::vector<std::wstring> parts;
    std::wstring current;
    bool quoted = false;
    for (wchar_t c : text) {
        // A quote toggles the state before the cut test and is still appended, so a,"b,c" gives a
        // and "b,c" with its quotes.
        if (c == L'"') quoted = !quoted;
        if (!quoted && (c == L',' || c == L'\r' || c == L'\n')) {
            // Back-to-back delimiters produce no empty part, so CR LF counts as a single break.
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

}  // namespace mattivo
