/*
 * Tests two text helpers: ReplaceAllText, which rewrites a wide string in place, and
 * WideToAnsiPath, which turns a wide path into a heap array of ANSI bytes. The replacement cases
 * show that the search restarts after each change yet still ends when the replacement contains the
 * searched text. The path cases depend on the active ANSI code page and skip where they cannot
 * apply.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PackageText.h"
#include "testing/CaseName.h"

namespace {

struct Replacement {
    const char* name;
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* expected;
};

void PrintTo(const Replacement& r, std::ostream* os) { *os << r.name; }

class ReplaceAllTextCases : public ::testing::TestWithParam<Replacement> {};

// Copies the case's text, replaces in place, and compares the whole result.
TEST_P(ReplaceAllTextCases, ReplacesEveryOccurrence) {
    std::wstring text = GetParam().text;
    ReplaceAllText(text, GetParam().from, GetParam().to);
    EXPECT_EQ(std::wstring(GetParam().expected), text);
}

// Traced: "a///b" with "//" to "/" first gives "a//b", then "a/b". "aab" with "ab" to "b" gives
// "ab", then "b". An empty search string changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceAllTextCases,
    ::testing::Values(Replacement{"SkinPath", L"res\\mainWnd\\bg1.png", L"\\", L"/",
                                  L"res/mainWnd/bg1.png"},
                      Replacement{"DoubledSeparators", L"\\\\a\\\\", L"\\", L"/", L"//a//"},
                      Replacement{"NothingToReplace", L"mainWnd.xml", L"\\", L"/", L"mainWnd.xml"},
                      Replacement{"EmptyText", L"", L"\\", L"/", L""},
                      Replacement{"RemovesEveryMatch", L"xabcabcx", L"abc", L"", L"xx"},
                      // Searching again from the start: a replacement can make a new match.
                      Replacement{"CollapsesRuns", L"a///b", L"//", L"/", L"a/b"},
                      Replacement{"NewMatchAtTheReplacement", L"aab", L"ab", L"b", L"b"},
                      Replacement{"NewMatchAroundTheReplacement", L"xaabbx", L"ab", L"", L"xx"},
                      // Replacements that contain what is searched for end all the same.
                      Replacement{"ReplacementHoldsTheMatch", L"aba", L"a", L"aa", L"aabaa"},
                      Replacement{"ReplacementHoldsTheSeparator", L"/x/", L"/", L"//", L"//x//"},
                      Replacement{"EmptySearch", L"abc", L"", L"x", L"abc"}),
    testing_support::NamedBy(&Replacement::name));

// The result owns a NUL-terminated char array; ASCII paths convert byte for byte, spaces included.
TEST(WideToAnsiPath, GivesTheAnsiBytesWithATerminator) {
    const std::unique_ptr<char[]> text = WideToAnsiPath(L"C:\\skins\\clearvo skin.7z");
    ASSERT_TRUE(text);
    EXPECT_STREQ("C:\\skins\\clearvo skin.7z", text.get());
}

// Null and empty input both give a null pointer rather than an empty string.
TEST(WideToAnsiPath, GivesNothingForNoPathOrAnEmptyOne) {
    EXPECT_FALSE(WideToAnsiPath(nullptr));
    EXPECT_FALSE(WideToAnsiPath(L""));
}

TEST(WideToAnsiPath, GivesNothingForCharactersWithoutAnAnsiForm) {
    // With UTF-8 as the ANSI code page this path converts, so the refusal can only be checked on
    // other code pages.
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "every character has a UTF-8 form";
    EXPECT_FALSE(WideToAnsiPath(L"C:\\skin\u0950.7z"));
}

TEST(WideToAnsiPath, NeverSubstitutesALookAlike) {
    if (GetACP() != 1252) GTEST_SKIP() << "the look-alike case is that of code page 1252";
    // "\u0101" would best-fit to "a" and name the file "pack.7z".
    EXPECT_FALSE(WideToAnsiPath(L"C:\\p\u0101ck.7z"));
    const std::unique_ptr<char[]> text = WideToAnsiPath(L"C:\\p\u00E2ck.7z");
    ASSERT_TRUE(text);
    EXPECT_STREQ(
        "C:\\p\xE2"
        "ck.7z",
        text.get());
}

}  // namespace
