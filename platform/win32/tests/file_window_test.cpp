/*
 * Reads a known 1000-byte file through a window of 64-byte blocks and compares each result with
 * the bytes written. The cases read inside, across, before and past the block already held. A last
 * test covers a file shorter than the size the window is given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "testing/CaseName.h"
#include "testing/TempFolder.h"
#include "win32/FileWindow.h"

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// The i/251 term shifts the pattern, so offsets 256 apart never hold the same byte and a read from
// the wrong place shows.
std::string Counting(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

struct WindowCase {
    const char* name;
    long long at;
    size_t want;
    size_t available;  // 0: no bytes
};

class FileWindowRead : public ::testing::TestWithParam<WindowCase> {};

// A 1000-byte file seen through blocks of 64 bytes.
TEST_P(FileWindowRead, GivesTheFilesOwnBytes) {
    const WindowCase& c = GetParam();
    testing_support::TempFolder folder;
    const std::string bytes = Counting(1000);
    ASSERT_TRUE(testing_support::WriteFileBytes(folder / L"data", bytes));
    UniqueFile file(_wfopen((folder / L"data").c_str(), L"rb"));
    ASSERT_TRUE(file);
    win32::FileWindow window(file.get(), 1000, 64);
    // A read elsewhere first, so that the case is read across a window already held.
    size_t ignored = 0;
    ASSERT_NE(window.From(30, 4, ignored), nullptr);

    // Starts nonzero, so a case that expects 0 shows that the call wrote it.
    size_t available = 12345;
    const uint8_t* from = window.From(c.at, c.want, available);
    ASSERT_EQ(available, c.available);
    if (c.available == 0) {
        EXPECT_EQ(from, nullptr);
        return;
    }
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(from), available),
              bytes.substr(static_cast<size_t>(c.at), available));
}

// After the read at 30 the block holds 30..93, so a read at 40 has 54 bytes left in it. A read of
// 90+8 runs past 93 and 3 lies before 30, so both refill 64 bytes. At 990 only 10 bytes of the
// file remain.
INSTANTIATE_TEST_SUITE_P(Cases, FileWindowRead,
                         ::testing::Values(WindowCase{"InsideTheHeldBlock", 40, 8, 54},
                                           WindowCase{"RunningPastTheHeldBlock", 90, 8, 64},
                                           WindowCase{"BeforeTheHeldBlock", 3, 2, 64},
                                           WindowCase{"AtTheLastBytes", 990, 64, 10},
                                           WindowCase{"MoreThanABlock", 100, 1000, 64},
                                           WindowCase{"AtTheEnd", 1000, 1, 0},
                                           WindowCase{"PastTheEnd", 5000, 1, 0},
                                           WindowCase{"BeforeTheStart", -1, 1, 0}),
                         testing_support::NamedBy(&WindowCase::name));

TEST(FileWindow, AFileShorterThanTakenIsNotReadPastItsEnd) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(testing_support::WriteFileBytes(folder / L"short", Counting(100)));
    UniqueFile file(_wfopen((folder / L"short").c_str(), L"rb"));
    ASSERT_TRUE(file);
    // The window is told 200 bytes, though the file holds 100. The read at 0 fits within the real
    // 100, but the one at 90 needs bytes that are not there, so it gives nothing.
    win32::FileWindow window(file.get(), 200, 64);
    size_t available = 0;
    EXPECT_NE(window.From(0, 16, available), nullptr);
    EXPECT_EQ(window.From(90, 16, available), nullptr);
    EXPECT_EQ(available, 0u);
    EXPECT_EQ(window.From(150, 1, available), nullptr);
}

}  // namespace
