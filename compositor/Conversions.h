#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mattivo {

// A text that is not the number it should be. Its message is the one reported on standard
// error before the program ends with exit code 1.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::wstring& message);
    const std::wstring& Message() const { return message_; }

private:
    std::wstring message_;
};

// A 32-bit integer: leading blanks, one sign, then decimal digits or hexadecimal digits after
// "$", "x", "X", "0x" or "0X", up to the end of the text. Decimal values must fit int32;
// hexadecimal ones may use all 32 bits ("$FFFFFFFF" is -1). Throws ConversionError.
int32_t StrToInt(const std::wstring& text);

// A real with the given decimal separator and an optional exponent; blanks around the number
// are allowed. Throws ConversionError, also for values outside the range of a double.
double StrToFloat(const std::wstring& text, wchar_t decimalSeparator);

// The general number format: at most 15 significant digits, no trailing zeros, no separator
// for whole numbers, fixed notation from 0.00001 up to below 1E15, scientific otherwise.
std::wstring FloatToStr(double value, wchar_t decimalSeparator);

// Cuts a text at commas, CR and LF; a stretch in double quotes is not cut and keeps its quote
// marks; empty parts are dropped; blanks stay inside the parts.
std::vector<std::wstring> SplitAtCommas(const std::wstring& text);

}  // namespace mattivo
