/*
 * Checks how frame file names become numbers and an order. The cases expect FrameNumber to read a
 * leading number as wcstol does with base 0: a leading 0 means octal, 0x or 0X hexadecimal, white
 * space and a sign are taken, no leading digit gives 0, and a value past the range stops at
 * 2147483647. FrameNameLess must sort by that number and be a strict order, so names with equal
 * numbers compare false both ways.
 */
#include "FrameNameLess.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct NumberCase {
    const wchar_t* name;
    long number;
};

class FrameNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FrameNumberTest, ReadsTheLeadingNumberWithBaseDetection) {
    EXPECT_EQ(FrameNumber(GetParam().name), GetParam().number) << GetParam().name;
}

// "08" gives 0 because octal reading stops at the 8 and keeps only the 0 before it.
INSTANTIATE_TEST_SUITE_P(Names, FrameNumberTest,
                         ::testing::Values(NumberCase{L"1.png", 1}, NumberCase{L"10.png", 10},
                                           NumberCase{L"010.png", 8},     // leading 0: octal
                                           NumberCase{L"08.png", 0},      // 8 ends the octal digits
                                           NumberCase{L"09.png", 0},
                                           NumberCase{L"0x1A.png", 26},   // hexadecimal
                                           NumberCase{L"0X1a.png", 26},
                                           NumberCase{L"frame7.png", 0},  // no leading digit
                                           NumberCase{L" 12.png", 12},    // white space accepted
                                           NumberCase{L"-3.png", -3},     // a sign accepted
                                           NumberCase{L"99999999999.png", 2147483647L}),
    testing_support::NamedBy(&NumberCase::name));

TEST(FrameNameLessTest, SortsByNumberNotAsText) {
    std::vector<std::wstring> names{L"10.png", L"9.png", L"2.png", L"010.png", L"1.png", L"0x1A.png", L"a.png"};
    std::sort(names.begin(), names.end(), FrameNameLess);
    // The numbers are a=0, 1, 2, 010=8, 9, 10 and 0x1A=26, so text order would put "10.png" before
    // "2.png" but number order does not.
    const std::vector<std::wstring> expected{L"a.png", L"1.png", L"2.png", L"010.png", L"9.png", L"10.png", L"0x1A.png"};
    EXPECT_EQ(names, expected);
}

TEST(FrameNameLessTest, IsAStrictOrder) {
    EXPECT_FALSE(FrameNameLess(L"5.png", L"5.png"));
    EXPECT_FALSE(FrameNameLess(L"08.png", L"a.png"));  // both count as 0
    EXPECT_TRUE(FrameNameLess(L"1.png", L"2.png"));
    EXPECT_FALSE(FrameNameLess(L"2.png", L"1.png"));
}

}  // namespace
