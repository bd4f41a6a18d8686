/*
 * Checks conversion both ways between wide text and UTF-8 or a code page. The cases cover embedded
 * NULs, invalid bytes, and the exact conversion that refuses any character the code page cannot
 * hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/CaseName.h"
#include "win32/TextConversion.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, ConvertsBothWays) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(win32::WideFromUtf8(c.utf8), c.wide);
    EXPECT_EQ(win32::Utf8FromWide(c.wide), c.utf8);
}

// The NulsInside case expects both NULs to be kept, so lengths, not terminators, bound the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Text,
    ::testing::Values(Utf8Case{"Empty", "", L""}, Utf8Case{"Ascii", "clip.y4m", L"clip.y4m"},
                      Utf8Case{"Chinese", "\xE5\x8D\xB8\xE8\xBD\xBD", L"\u5378\u8F7D"},
                      Utf8Case{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", L"\U0001F600"},
                      Utf8Case{"NulsInside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)}),
    testing_support::NamedBy(&Utf8Case::name));

TEST(TextConversion, InvalidUtf8BecomesTheReplacementCharacter) {
    EXPECT_EQ(win32::WideFromUtf8("a\xFF" "b"), L"a\uFFFDb");
}

TEST(TextConversion, ACStringStopsAtItsFirstNul) {
    const std::string text("ab\0cd", 5);
    // c_str() passes a plain pointer, so the view made from it ends at the first NUL.
    EXPECT_EQ(win32::WideFromCodePage(text.c_str(), CP_UTF8), L"ab");
}

TEST(TextConversion, ExactlyRefusesLookAlikesAndDefaults) {
    constexpr unsigned kWestern = 1252;
    EXPECT_EQ(win32::CodePageFromWideExactly(L"caf\u00E9", kWestern), std::string("caf\xE9"));
    // With best fit turned off, no look-alike is put in. A character with no form takes the
    // default character and is refused.
    EXPECT_EQ(win32::CodePageFromWideExactly(L"\u0101", kWestern), std::nullopt);  // best fit would give "a"
    EXPECT_EQ(win32::CodePageFromWideExactly(L"\u5378", kWestern), std::nullopt);
    // UTF-8 has a form for everything.
    EXPECT_EQ(win32::CodePageFromWideExactly(L"\u5378", CP_UTF8), std::string("\xE5\x8D\xB8"));
    // Empty text gives an empty string, not a failure.
    EXPECT_EQ(win32::CodePageFromWideExactly(L"", kWestern), std::string());
}

// A lone surrogate is a valid character of a file name but has no UTF-8 form: the replacement
// character in its place would name another file.
TEST(TextConversion, ExactlyRefusesALoneSurrogateInUtf8) {
    // WC_ERR_INVALID_CHARS makes the UTF-8 conversion fail on an unpaired high or low surrogate,
    // while a paired one still converts.
    EXPECT_EQ(win32::CodePageFromWideExactly(std::wstring(L"a\xD800" L"b"), CP_UTF8), std::nullopt);
    EXPECT_EQ(win32::CodePageFromWideExactly(std::wstring(L"\xDC00"), CP_UTF8), std::nullopt);
    EXPECT_EQ(win32::CodePageFromWideExactly(L"\U0001F600", CP_UTF8), std::string("\xF0\x9F\x98\x80"));
}

}  // namespace
