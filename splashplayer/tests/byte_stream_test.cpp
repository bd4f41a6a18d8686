// The stream GDI+ decodes a frame from: it serves the bytes it was given and nothing else.
#include "ByteStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using splash::MakeByteStream;
using splash::StreamPtr;

namespace {

// Five bytes, so reads and seeks can cross the end.
const std::vector<uint8_t> kBytes{'f', 'r', 'a', 'm', 'e'};

// The string is cut to the count the stream reports as read.
std::string ReadAll(IStream* stream, ULONG count, HRESULT* result = nullptr) {
    std::string out(count, '\0');
    ULONG read = 0;
    const HRESULT hr = stream->Read(&out[0], count, &read);
    if (result != nullptr) *result = hr;
    out.resize(read);
    return out;
}

uint64_t SeekTo(IStream* stream, LONGLONG move, DWORD origin, HRESULT* result = nullptr) {
    LARGE_INTEGER distance;
    distance.QuadPart = move;
    // Zeroed so that a failed Seek reads back as position 0.
    ULARGE_INTEGER position{};
    const HRESULT hr = stream->Seek(distance, origin, &position);
    if (result != nullptr) *result = hr;
    return position.QuadPart;
}

TEST(ByteStream, ReadsTheBytesThenStopsShortAtTheEnd) {
    const StreamPtr stream = MakeByteStream(std::vector<uint8_t>(kBytes));
    ASSERT_TRUE(stream);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(ReadAll(stream.get(), 3, &hr), "fra");
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(ReadAll(stream.get(), 10, &hr), "me");
    EXPECT_EQ(hr, S_OK);
    // Reading at the end gives S_OK with no bytes, not an error.
    EXPECT_EQ(ReadAll(stream.get(), 4, &hr), "");
    EXPECT_EQ(hr, S_OK);
}

TEST(ByteStream, SeeksFromEachOriginAndPastTheEnd) {
    const StreamPtr stream = MakeByteStream(std::vector<uint8_t>(kBytes));
    EXPECT_EQ(SeekTo(stream.get(), -2, STREAM_SEEK_END), 3u);
    EXPECT_EQ(ReadAll(stream.get(), 5), "me");
    EXPECT_EQ(SeekTo(stream.get(), 1, STREAM_SEEK_SET), 1u);
    EXPECT_EQ(SeekTo(stream.get(), 2, STREAM_SEEK_CUR), 3u);
    EXPECT_EQ(ReadAll(stream.get(), 1), "m");
    // Seeking past the end succeeds; a read from there gives nothing.
    EXPECT_EQ(SeekTo(stream.get(), 100, STREAM_SEEK_SET), 100u);
    EXPECT_EQ(ReadAll(stream.get(), 1), "");
    HRESULT hr = S_OK;
    // Only a position before the start is refused.
    SeekTo(stream.get(), -1, STREAM_SEEK_SET, &hr);
    EXPECT_EQ(hr, STG_E_INVALIDFUNCTION) << "a position before the start";
}

TEST(ByteStream, StatGivesTheSizeAndWritingIsRefused) {
    const StreamPtr stream = MakeByteStream(std::vector<uint8_t>(kBytes));
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, kBytes.size());
    EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
    ULONG written = 1;
    EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    SeekTo(stream.get(), 0, STREAM_SEEK_SET);
    EXPECT_EQ(ReadAll(stream.get(), 10), "frame");
}

TEST(ByteStream, LivesWhileAnyoneHoldsIt) {
    StreamPtr stream = MakeByteStream(std::vector<uint8_t>(kBytes));
    IStream* other = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&other)), S_OK);
    // QueryInterface added a reference, so dropping this one leaves the stream alive.
    stream.reset();  // the decoder's reference remains
    EXPECT_EQ(ReadAll(other, 5), "frame");
    // Releasing the last reference returns 0.
    EXPECT_EQ(other->Release(), 0u);
}

}  // namespace
