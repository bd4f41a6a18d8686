/*
 * Checks MemoryInStream as the decoder sees it, reading and seeking through Stream() with
 * ISeekInStream_Read and ISeekInStream_Seek, then comparing Position() and Size(). Every test
 * builds a stream over the ten bytes of kBytes. Reads move the position even though the stream
 * object is const. Seeks are tried from position 4 with each origin: in range, past the end, and
 * overflowing.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MemoryInStream.h"
#include "testing/CaseName.h"

namespace {

const std::string kBytes = "0123456789";

MemoryInStream MakeStream() {
    return MemoryInStream(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
}

// Reads through the decoder's side of the stream.
std::string ReadThrough(const MemoryInStream& stream, size_t asked, SRes* result = nullptr) {
    // The buffer is one byte larger than asked and filled with '#'. count carries the asked size
    // in and the number of bytes read out, and only those count bytes are returned, so a read of
    // nothing gives an empty string.
    std::string buffer(asked + 1, '#');
    size_t count = asked;
    const SRes res = ISeekInStream_Read(stream.Stream(), &buffer[0], &count);
    if (result) *result = res;
    return buffer.substr(0, count);
}

SRes SeekThrough(const MemoryInStream& stream, Int64* offset, int origin) {
    return ISeekInStream_Seek(stream.Stream(), offset, static_cast<ESzSeek>(origin));
}

// Reading 4 gives "0123" and moves to 4. Asking 100 then gives only the 6 bytes left and stops at
// 10. A further read at the end gives no bytes yet still returns SZ_OK.
TEST(MemoryInStream, ReadsUpToTheEndThenNothing) {
    const MemoryInStream stream = MakeStream();
    EXPECT_EQ(0u, stream.Position());
    EXPECT_EQ(10u, stream.Size());
    SRes result = -1;
    EXPECT_EQ("0123", ReadThrough(stream, 4, &result));
    EXPECT_EQ(SZ_OK, result);
    EXPECT_EQ(4u, stream.Position());
    EXPECT_EQ("456789", ReadThrough(stream, 100));
    EXPECT_EQ(10u, stream.Position());
    EXPECT_EQ("", ReadThrough(stream, 5, &result));
    EXPECT_EQ(SZ_OK, result);
    EXPECT_EQ(10u, stream.Position());
}

TEST(MemoryInStream, KeepsItsOwnCopyOfTheBytes) {
    std::string bytes = kBytes;
    const MemoryInStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Overwriting the source after construction must not reach the stream, so reads come from
    // bytes the stream holds itself.
    bytes.assign(bytes.size(), 'x');
    EXPECT_EQ(kBytes, ReadThrough(stream, 10));
}

TEST(MemoryInStream, ReadBeyondTheEndGivesNothing) {
    const MemoryInStream stream = MakeStream();
    // A seek past the 10 bytes is accepted; reading there then gives no bytes and leaves the
    // position at 25.
    Int64 offset = 25;
    ASSERT_EQ(SZ_OK, SeekThrough(stream, &offset, SZ_SEEK_SET));
    EXPECT_EQ("", ReadThrough(stream, 4));
    EXPECT_EQ(25u, stream.Position());
}

struct SeekCase {
    Int64 offset;
    int origin;
    SRes result;
    std::uint32_t position;  // from position 4; also what comes back in the offset on success
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << "offset_" << c.offset << "_origin_" << c.origin;
}

class MemoryInStreamSeek : public ::testing::TestWithParam<SeekCase> {};

// Reads 4 bytes first so the SZ_SEEK_CUR cases start at position 4. It then checks the result, the
// new position, and the offset, which comes back as the new position on success and unchanged on
// refusal.
TEST_P(MemoryInStreamSeek, MovesOrRefuses) {
    const MemoryInStream stream = MakeStream();
    ReadThrough(stream, 4);
    Int64 offset = GetParam().offset;
    EXPECT_EQ(GetParam().result, SeekThrough(stream, &offset, GetParam().origin));
    EXPECT_EQ(GetParam().position, stream.Position());
    EXPECT_EQ(GetParam().result == SZ_OK ? Int64{GetParam().position} : GetParam().offset, offset);
    // A successful seek inside the data must also make the next read start there; for example,
    // position 7 reads "7".
    if (GetParam().result == SZ_OK && GetParam().position < 10) {
        EXPECT_EQ(kBytes.substr(GetParam().position, 1), ReadThrough(stream, 1));
    }
}

// Traced from position 4: 2 from the current position gives 6, -3 from the end gives 7, and
// 0xFFFFFFFF from the start still fits 32 bits. Refused are origin 3, -5 from the current position
// (below 0), 2^32 from the start, 0xFFFFFFFF from the end (past the 32-bit range), and the int64
// extremes.
INSTANTIATE_TEST_SUITE_P(
    Origins, MemoryInStreamSeek,
    ::testing::Values(SeekCase{0, SZ_SEEK_CUR, SZ_OK, 4},  // the decoder asks where it is
                      SeekCase{3, SZ_SEEK_SET, SZ_OK, 3}, SeekCase{2, SZ_SEEK_CUR, SZ_OK, 6},
                      SeekCase{-4, SZ_SEEK_CUR, SZ_OK, 0}, SeekCase{0, SZ_SEEK_END, SZ_OK, 10},
                      SeekCase{-3, SZ_SEEK_END, SZ_OK, 7}, SeekCase{20, SZ_SEEK_SET, SZ_OK, 20},
                      SeekCase{0xFFFFFFFF, SZ_SEEK_SET, SZ_OK, 0xFFFFFFFF},
                      SeekCase{1, 3, ERROR_INVALID_PARAMETER, 4},
                      SeekCase{-5, SZ_SEEK_CUR, ERROR_INVALID_PARAMETER, 4},
                      SeekCase{-1, SZ_SEEK_SET, ERROR_INVALID_PARAMETER, 4},
                      SeekCase{Int64{1} << 32, SZ_SEEK_SET, ERROR_INVALID_PARAMETER, 4},
                      SeekCase{0xFFFFFFFF, SZ_SEEK_END, ERROR_INVALID_PARAMETER, 4},
                      SeekCase{INT64_MAX, SZ_SEEK_CUR, ERROR_INVALID_PARAMETER, 4},
                      SeekCase{INT64_MIN, SZ_SEEK_END, ERROR_INVALID_PARAMETER, 4}),
    testing_support::NamedBy(
        [](const SeekCase& c) { return "offset " + std::to_string(c.offset) + " origin " + std::to_string(c.origin); }));

}  // namespace
