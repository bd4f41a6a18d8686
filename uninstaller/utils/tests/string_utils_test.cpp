/*
 * Tests the three trims over a table of texts, the code-page conversion over named byte cases, the
 * NUL cut of both conversions, and the copy. Each table row becomes one parameterized case.
 */
#include "StringUtils.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

using namespace Utils;

namespace {

// One input text with the expected results of TrimLeft, TrimRight and Trim.
struct TrimCase {
    const wchar_t* text;
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* both;
};

// The rows cover empty text, all six trimmed spaces, mixed ends and an inner blank that stays.
// They also cover U+3000 and U+00A0, which are kept even where the blanks around them go.
const TrimCase kTrimCases[] = {
    {L"", L"", L"", L""},
    {L" \t\n\v\f\r", L"", L"", L""},
    {L"  Success\r", L"Success\r", L"  Success", L"Success"},
    {L"a b", L"a b", L"a b", L"a b"},
    {L"\x3000" L"UTF8\x3000", L"\x3000" L"UTF8\x3000", L"\x3000" L"UTF8\x3000", L"\x3000" L"UTF8\x3000"},
    {L"\x00A0x\x00A0", L"\x00A0x\x00A0", L"\x00A0x\x00A0", L"\x00A0x\x00A0"},
    {L" \x3000 ", L"\x3000 ", L" \x3000", L"\x3000"},
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesOnlyTheSixAsciiSpacesAtTheEnds) {
    const TrimCase& c = GetParam();
    // The original is kept so the last check can show that none of the three calls changed the
    // text.
    const std::wstring original = c.text;
    std::wstring text = original;
    EXPECT_EQ(TrimLeft(text), c.left);
    EXPECT_EQ(TrimRight(text), c.right);
    EXPECT_EQ(Trim(text), c.both);
    EXPECT_EQ(text, original);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimTest, ::testing::ValuesIn(kTrimCases),
    testing_support::NamedBy(&TrimCase::text));

struct ConversionCase {
    const char* name;
    std::string bytes;
    unsigned int codePage;
    std::wstring expected;
};

// Prints only the case name, so gtest shows that name instead of dumping the struct's bytes.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class MultiByteTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(MultiByteTest, Converts) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(MultiByteToWideString(c.bytes, c.codePage), c.expected);
}

// The case names state what each row checks. std::string with an explicit length keeps an embedded
// NUL that a plain literal would end at.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiByteTest,
    ::testing::Values(ConversionCase{"Empty", "", 65001, L""},
                      ConversionCase{"Utf8", "\xE5\x8D\xB8\xE8\xBD\xBD", 65001, L"\x5378\x8F7D"},
                      ConversionCase{"CutCharacterIsReplaced", "\xE4\xB8", 65001, L"\xFFFD"},
                      ConversionCase{"StopsAtNul", std::string("ab\0cd", 5), 65001, L"ab"},
                      ConversionCase{"AsciiInAnsi", "Error=x\r", 0, L"Error=x\r"},
                      ConversionCase{"LoneLeadByteAtTheEnd", "Error=abc\xE4", 65001, L"Error=abc\xFFFD"},
                      ConversionCase{"LoneLeadByteBeforeNul", std::string("Error=abc\xE4\0x", 12), 65001,
                                     L"Error=abc\xFFFD"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// The converter leaves no terminator after a lead byte that the text's end cuts; what lies
// beyond the converted characters must never become part of the result. The heap is filled
// with a visible character first, so a read past the converted text shows.
TEST(MultiByteToWideStringTest, ALoneLeadByteGivesExactlyTheConvertedCharacters) {
    const std::string line = "Error=abc\xE4";
    // Each of the 200 rounds first frees blocks of 8 to 64 characters filled with '8'. A later
    // allocation may reuse one of them, so any over-read would show up as '8's in the result.
    for (int round = 0; round < 200; ++round) {
        for (size_t size = 8; size <= 64; size += 8) {
            std::unique_ptr<wchar_t[]> filler(new wchar_t[size]);
            std::fill(filler.get(), filler.get() + size, L'8');
        }
        const std::wstring text = MultiByteToWideString(line, 65001);
        // The size in the message shows whether extra characters came along.
        ASSERT_EQ(text, L"Error=abc\xFFFD") << "round " << round << ", " << text.size() << " characters";
    }
}

TEST(WideToAnsiStringTest, TakesTheTextUpToItsFirstNul) {
    // The length 12 keeps the NUL inside the string, and the conversion must still stop at it.
    EXPECT_EQ(WideToAnsiString(std::wstring(L"Un\0Installer", 12)), "Un");
}

TEST(WideToAnsiStringTest, ConvertsAsciiAndEmpty) {
    EXPECT_EQ(WideToAnsiString(L"UnInstaller"), "UnInstaller");
    EXPECT_EQ(WideToAnsiString(L""), "");
}

TEST(CopyWideStringTest, CopiesEveryCharacter) {
    // The explicit length 4 keeps the NUL, so the copy must carry all four characters instead of
    // stopping at it.
    const std::wstring text(L"a\0b\x3000", 4);
    EXPECT_EQ(CopyWideString(text), text);
}

}  // namespace
