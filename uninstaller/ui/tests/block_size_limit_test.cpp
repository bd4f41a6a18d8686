// Archives whose headers claim blocks larger than any skin package: the reader refuses such a
// block before the decoder takes memory for it, and serves the items before it.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "SevenZipPackage.h"
#include "archive_fixtures.h"
#include "crafted_archive.h"

using archive_fixtures::OpenFromMemory;
using archive_fixtures::PackageHandle;
using archive_fixtures::ReadItem;
using crafted_archive::StoredItem;

namespace {

constexpr std::uint64_t kFourTerabytes = std::uint64_t{4} << 40;
// Far above what opening these small archives costs, far below any of the claims.
constexpr size_t kMostGrowth = size_t{64} << 20;

const StoredItem kFirst{L"mainWnd.xml", "<Window size=\"560,400\"/>", 24};

size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

struct BlockCase {
    const char* name;
    size_t size;  // stored and claimed alike, so the block decodes when it is let through
    bool served;
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class BlockSizeLimit : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockSizeLimit, ABlockOverTheLimitIsLeftOutWithTheItemsAfterIt) {
    const BlockCase& c = GetParam();
    const StoredItem big{L"res/big.png", std::string(c.size, 'p'), c.size};
    const StoredItem last{L"res/last.png", "last", 4};
    const PackageHandle package = OpenFromMemory(crafted_archive::StoredArchive({kFirst, big, last}));
    ASSERT_TRUE(package);

    std::string bytes;
    ASSERT_TRUE(ReadItem(package.get(), kFirst.name, bytes)) << "an item before the block is served";
    EXPECT_EQ(bytes, kFirst.bytes);
    EXPECT_EQ(ReadItem(package.get(), big.name, bytes), c.served);
    if (c.served) {
        EXPECT_TRUE(bytes == big.bytes) << "the block's bytes differ";
    }
    EXPECT_EQ(ReadItem(package.get(), last.name, bytes), c.served);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockSizeLimit,
                         ::testing::Values(BlockCase{"AtTheLimit", kMaxSevenZipBlockSize, true},
                                           BlockCase{"OneByteOver", kMaxSevenZipBlockSize + 1, false}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

struct ClaimCase {
    const char* name;
    std::string archive;
    bool opens;  // false: the header itself is refused, so no package
};

void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.name; }

class HugeClaim : public ::testing::TestWithParam<ClaimCase> {};

// A 4.3 KB damaged archive once made the decoder ask for 4 TB; the memory it took shows in the
// process's peak.
TEST_P(HugeClaim, IsRefusedBeforeAnythingIsAllocated) {
    const ClaimCase& c = GetParam();
    const size_t before = PeakWorkingSet();
    ASSERT_GT(before, 0u);
    const PackageHandle package = OpenFromMemory(c.archive);
    EXPECT_LT(PeakWorkingSet() - before, kMostGrowth);
    ASSERT_EQ(static_cast<bool>(package), c.opens);
    std::string bytes;
    if (package) {
        EXPECT_TRUE(ReadItem(package.get(), kFirst.name, bytes));
        EXPECT_FALSE(ReadItem(package.get(), L"res/claims.png", bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Claims, HugeClaim,
    ::testing::Values(
        ClaimCase{"Block", crafted_archive::StoredArchive({kFirst, {L"res/claims.png", "tiny", kFourTerabytes}}), true},
        ClaimCase{"PackedHeader", crafted_archive::StoredArchiveWithPackedHeader({kFirst}, kFourTerabytes), false}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

}  // namespace
