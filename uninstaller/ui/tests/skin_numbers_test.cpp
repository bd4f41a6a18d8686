// The number forms of the skin's shadow attributes.
#include "SkinNumbers.h"

#include <gtest/gtest.h>

namespace {

using skin_numbers::ReadColor;
using skin_numbers::ReadNumber;
using skin_numbers::ReadNumbers;

// Surrounding space or tab is skipped, then an optional sign is read. Text with no digits,
// including empty text, reads as 0.
TEST(SkinNumbers, OneNumberSkipsWhiteSpaceTakesASignAndStopsAtTheFirstOtherCharacter) {
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"6", 6}, {L"  -20", -20}, {L"+7", 7}, {L"12px", 12}, {L"3,4", 3}, {L"", 0}, {L"big", 0},
                 {L"\t9", 9}};
    for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << testing::PrintToString(c.text);
}

// Any one character that is not part of a number separates two numbers, and space around a
// separator is skipped. Two separators in a row leave a zero, and numbers beyond N are dropped, so
// "3,30,9" read into two slots gives {3, 30}.
TEST(SkinNumbers, ListTakesAnySingleSeparatorAndFillsMissingNumbersWithZero) {
    const struct {
        const wchar_t* text;
        std::array<int, 4> values;
    } cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}},       {L"1;2 3x4", {1, 2, 3, 4}},  {L"1, 2,  3, -4", {1, 2, 3, -4}},
        {L"5", {5, 0, 0, 0}},             {L"5,6", {5, 6, 0, 0}},      {L"5,6,", {5, 6, 0, 0}},
        {L"", {0, 0, 0, 0}},              {L"1,,3,4", {1, 0, 3, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadNumbers<4>(c.text), c.values) << testing::PrintToString(c.text);
    EXPECT_EQ((ReadNumbers<2>(L"1,1")), (std::array<int, 2>{1, 1}));
    EXPECT_EQ((ReadNumbers<2>(L"3,30,9")), (std::array<int, 2>{3, 30}));
}

// The hexadecimal text becomes the COLORREF unchanged, top byte included, so red is its low byte:
// 0x26003B76 has red 0x76, green 0x3B and blue 0x00. A "0x" prefix or spaces after the hash are
// also taken.
TEST(SkinNumbers, ColourIsAHexadecimalWindowsColourWithOrWithoutTheHash) {
    const struct {
        const wchar_t* text;
        COLORREF value;
    } cases[] = {{L"#26003B76", 0x26003B76}, {L"26003B76", 0x26003B76}, {L"#0x76", 0x76},
                 {L"# ff", 0xFF},           {L"", 0},                    {L"#", 0}};
    for (const auto& c : cases) EXPECT_EQ(ReadColor(c.text), c.value) << testing::PrintToString(c.text);
    const COLORREF shipped = ReadColor(L"#26003B76");
    EXPECT_EQ(GetRValue(shipped), 0x76);
    EXPECT_EQ(GetGValue(shipped), 0x3B);
    EXPECT_EQ(GetBValue(shipped), 0x00);
}

}  // namespace
