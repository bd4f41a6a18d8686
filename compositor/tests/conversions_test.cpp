/*
 * Table-driven tests of the number and text helpers. StrToInt and StrToFloat either return a value
 * or throw ConversionError with a fixed message; FloatToStr, SplitAtCommas and SplitArguments are
 * also covered, the last splitting a whole command line. Each suite pairs an input with its
 * expected result in a small struct, and NamedBy names every generated case after its input text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CommandLineArguments.h"
#include "Conversions.h"
#include "testing/CaseName.h"

namespace mattivo {
namespace {

struct IntCase {
    const wchar_t* text;
    int32_t value;
};

class StrToIntAccepts : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntAccepts, ReadsTheValue) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().value); }

// Leading blanks and one sign are accepted, and $, x, X, 0x and 0X mark hex. Hex fills all 32 bits
// and wraps, so "$FFFFFFFF" is -1, while decimal must stay within the int32 limits.
INSTANTIATE_TEST_SUITE_P(Forms, StrToIntAccepts,
                         ::testing::Values(IntCase{L"0", 0}, IntCase{L"169", 169}, IntCase{L"  -5", -5},
                                           IntCase{L"+7", 7}, IntCase{L"$1F", 31}, IntCase{L"x1f", 31},
                                           IntCase{L"X10", 16}, IntCase{L"0x20", 32}, IntCase{L"0X2a", 42},
                                           IntCase{L"-$10", -16}, IntCase{L"2147483647", 2147483647},
                                           IntCase{L"-2147483648", std::numeric_limits<int32_t>::min()},
                                           IntCase{L"$FFFFFFFF", -1}, IntCase{L"007", 7}),
    testing_support::NamedBy(&IntCase::text));

class StrToIntRejects : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(StrToIntRejects, WithTheIntegerMessage) {
    const std::wstring text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Message(), L"'" + text + L"' is not a valid integer value");
    }
}

// Trailing blanks fail though leading ones pass ("1 " against "  -5"). "$100000000" needs nine hex
// digits, one more than 32 bits hold. A lone sign or prefix has no digits.
INSTANTIATE_TEST_SUITE_P(Malformed, StrToIntRejects,
                         ::testing::Values(L"", L" ", L"-", L"abc", L"12z", L"1 ", L"1.5", L"$", L"0x",
                                           L"2147483648", L"-2147483649", L"$100000000", L"--1", L"1e3"),
    testing_support::PrintedName());

struct FloatCase {
    const wchar_t* text;
    wchar_t separator;
    double value;
};

class StrToFloatAccepts : public ::testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatAccepts, ReadsTheValue) {
    EXPECT_DOUBLE_EQ(StrToFloat(GetParam().text, GetParam().separator), GetParam().value);
}

// The separator argument chooses the decimal mark. Blanks on both sides are allowed, and either
// side of the mark may be empty, as ".5" and "5." show.
INSTANTIATE_TEST_SUITE_P(Forms, StrToFloatAccepts,
                         ::testing::Values(FloatCase{L"0.15", L'.', 0.15}, FloatCase{L"0,15", L',', 0.15},
                                           FloatCase{L"-0.1", L'.', -0.1}, FloatCase{L" 2 ", L'.', 2.0},
                                           FloatCase{L".5", L'.', 0.5}, FloatCase{L"5.", L'.', 5.0},
                                           FloatCase{L"1.5e-1", L'.', 0.15}, FloatCase{L"2E2", L'.', 200.0},
                                           FloatCase{L"+1e+1", L'.', 10.0}),
    testing_support::NamedBy(&FloatCase::text));

struct MalformedFloat {
    const wchar_t* text;
    wchar_t separator;
};

class StrToFloatRejects : public ::testing::TestWithParam<MalformedFloat> {};

TEST_P(StrToFloatRejects, WithTheFloatMessage) {
    const std::wstring text = GetParam().text;
    try {
        StrToFloat(text, GetParam().separator);
        FAIL() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Message(), L"'" + text + L"' is not a valid floating point value");
    }
}

// Using the wrong mark for the separator fails in both directions. So do a value beyond double
// range ("1e999"), "nan", a bare mark and two numbers in one text.
INSTANTIATE_TEST_SUITE_P(Malformed, StrToFloatRejects,
                         ::testing::Values(MalformedFloat{L"", L'.'}, MalformedFloat{L"abc", L'.'}, MalformedFloat{L"0,15", L'.'},
                                           MalformedFloat{L"0.15", L','}, MalformedFloat{L".", L'.'}, MalformedFloat{L"1e", L'.'},
                                           MalformedFloat{L"1x5", L'.'}, MalformedFloat{L"1e999", L'.'},
                                           MalformedFloat{L"0.1 0.2", L'.'}, MalformedFloat{L"nan", L'.'}),
    testing_support::NamedBy(&MalformedFloat::text));

struct FormatCase {
    double value;
    wchar_t separator;
    const wchar_t* text;
};

class FloatToStrWrites : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FloatToStrWrites, TheGeneralFormat) {
    EXPECT_EQ(FloatToStr(GetParam().value, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrWrites,
    ::testing::Values(FormatCase{12.5, L'.', L"12.5"}, FormatCase{12.5, L',', L"12,5"}, FormatCase{100, L'.', L"100"},
                      FormatCase{-1, L'.', L"-1"}, FormatCase{0, L'.', L"0"}, FormatCase{35.5, L'.', L"35.5"},
                      FormatCase{1.0 / 3.0, L'.', L"0.333333333333333"}, FormatCase{0.1 + 0.2, L'.', L"0.3"},
                      FormatCase{0.00001, L'.', L"0.00001"}, FormatCase{0.000001, L'.', L"1E-6"},
                      FormatCase{0.0000015, L',', L"1,5E-6"}, FormatCase{123456789012345.0, L'.', L"123456789012345"},
                      FormatCase{1e15, L'.', L"1E15"}, FormatCase{99.99999999999999, L'.', L"100"}),
    testing_support::NamedBy(&FormatCase::text));

struct SplitCase {
    const wchar_t* text;
    std::vector<std::wstring> parts;
};

class SplitAtCommasCuts : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtCommasCuts, IntoParts) { EXPECT_EQ(SplitAtCommas(GetParam().text), GetParam().parts); }

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitAtCommasCuts,
    ::testing::Values(SplitCase{L"155,155,155", {L"155", L"155", L"155"}}, SplitCase{L"", {}},
                      SplitCase{L"0.1,,0.2,0.3", {L"0.1", L"0.2", L"0.3"}}, SplitCase{L",a,", {L"a"}},
                      SplitCase{L" 1 , 2", {L" 1 ", L" 2"}}, SplitCase{L"a\r\nb", {L"a", L"b"}},
                      SplitCase{L"\"1,2\",3", {L"\"1,2\"", L"3"}}, SplitCase{L"-imp", {L"-imp"}}),
    testing_support::NamedBy(&SplitCase::text));

struct ArgumentsCase {
    const wchar_t* commandLine;
    std::vector<std::wstring> arguments;
};

class SplitArgumentsReads : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(SplitArgumentsReads, TheArgumentsAfterTheProgram) {
    EXPECT_EQ(SplitArguments(GetParam().commandLine), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitArgumentsReads,
    ::testing::Values(ArgumentsCase{L"Mattivo.exe", {}}, ArgumentsCase{L"\"C:\\a b\\Mattivo.exe\" -help", {L"-help"}},
                      ArgumentsCase{L"m  -imp\t a.png\x01-vp", {L"-imp", L"a.png", L"-vp"}},
                      ArgumentsCase{L"m -imp \"C:\\my pics\\a.png\"", {L"-imp", L"C:\\my pics\\a.png"}},
                      ArgumentsCase{L"m ab\"c d\"e", {L"abc de"}},
                      ArgumentsCase{L"m \"C:\\dir\\\\\" x", {L"C:\\dir\\\\", L"x"}},
                      ArgumentsCase{L"m a\\\"b c\"", {L"a\\b c"}}, ArgumentsCase{L"m \"\" x", {L"", L"x"}},
                      ArgumentsCase{L"m   ", {}}),
    testing_support::NamedBy(&ArgumentsCase::commandLine));

}  // namespace
}  // namespace mattivo
