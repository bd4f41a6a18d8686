// Damaged packages: truncated and bit-flipped archives must never crash or hang the open, and
// whatever a damaged package still serves must be the original bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "testing/CaseName.h"

using namespace archive_fixtures;

namespace {

// Truncate cuts the archive short; each other kind flips one bit in one region of an intact
// archive.
enum class Damage { Truncate, FlipInStartHeader, FlipInPackedData, FlipInEndHeaders };

struct DamageCase {
    const wchar_t* archive;
    Damage damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    // Indexed by the enum's value, so this list must keep the order of Damage.
    static const char* const kDamageNames[] = {"Truncated", "FlippedInStartHeader",
                                               "FlippedInPackedData", "FlippedInEndHeaders"};
    *os << std::string(c.archive, c.archive + std::wcslen(c.archive)) << "_"
        << kDamageNames[static_cast<int>(c.damage)];
}

// Positions to damage: a spread of lengths to cut at, or of bytes to flip one bit in.
std::vector<size_t> Positions(Damage damage, size_t size) {
    // 32 bytes as the signature header is laid out in crafted_archive: six signature bytes, two
    // version bytes, a CRC of four, then twenty bytes of next-header offset, size and CRC.
    constexpr size_t kStartHeader = 32;
    constexpr size_t kEndHeaders = 400;  // covers the archive's header stream and its packed header
    std::vector<size_t> positions;
    switch (damage) {
    case Damage::Truncate:
        // Cuts around the 32-byte start header, one at the start of the end headers and the last
        // two bytes; `size - kEndHeaders` needs an archive over 400 bytes, which the size check in
        // the test ensures.
        positions = {0, 1, 5, 6, 12, 31, 32, 33, size - kEndHeaders, size - 2, size - 1};
        // Adds fifteen evenly spaced cuts; for a 8000-byte archive, 500, 1000 and so on up to
        // 7500.
        for (size_t i = 1; i < 16; ++i) positions.push_back(size * i / 16);
        break;
    case Damage::FlipInStartHeader:
        for (size_t i = 0; i < kStartHeader; ++i) positions.push_back(i);
        break;
    case Damage::FlipInPackedData:
        for (size_t i = 0; i < 48; ++i) {
            // Spreads 48 flips over the bytes between the start header and the last 400; with a
            // 4432-byte archive the span is 4000, so positions step by about 83 from 32.
            positions.push_back(kStartHeader + (size - kStartHeader - kEndHeaders) * i / 48);
        }
        break;
    case Damage::FlipInEndHeaders:
        // Every third byte of the last 400, about 134 flips.
        for (size_t i = size - kEndHeaders; i < size; i += 3) positions.push_back(i);
        break;
    }
    return positions;
}

class DamagedArchives : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArchives, OpenEndsAndServesOnlyIntactItems) {
    const std::string intact = ArchiveBytes(GetParam().archive);
    // Keeps the subtractions in Positions from wrapping below zero.
    ASSERT_GT(intact.size(), 4096u);
    std::map<std::wstring, std::string> originals;
    {
        const PackageHandle package = OpenFromMemory(intact);
        ASSERT_TRUE(package);
        for (const ListedItem& item : ListedItems(GetParam().archive)) {
            // Folders carry no bytes, and a path listed twice is read once.
            if (item.folder || originals.count(item.path)) continue;
            // Reads from the intact package into a new entry of the map, giving the bytes every
            // damaged copy is compared against.
            ASSERT_TRUE(ReadItem(package.get(), item.path, originals[item.path]));
        }
    }
    size_t opened = 0;
    for (const size_t position : Positions(GetParam().damage, intact.size())) {
        SCOPED_TRACE(position);
        std::string bytes = intact;
        if (GetParam().damage == Damage::Truncate) {
            bytes.resize(position);
        } else {
            // The flipped bit moves with the position: position 13 flips bit 5, mask 0x20.
            bytes[position] = static_cast<char>(bytes[position] ^ (1 << (position % 8)));
        }
        const PackageHandle package = OpenFromMemory(bytes);
        if (GetParam().damage == Damage::Truncate) {
            // The headers sit at the end: a cut archive never opens.
            EXPECT_FALSE(package);
        }
        // Refusing the damaged archive is always acceptable; only what an opened one serves is
        // checked.
        if (!package) continue;
        ++opened;
        for (const auto& original : originals) {
            std::string served;
            // An item may be refused, but any item that is served must match its original exactly.
            if (ReadItem(package.get(), original.first, served)) {
                EXPECT_TRUE(served == original.second) << "wrong bytes served for an item";
            }
        }
    }
    // Flipping only packed data leaves the headers whole, so at least one of those archives must
    // still open.
    if (GetParam().damage == Damage::FlipInPackedData) {
        EXPECT_GT(opened, 0u) << "damaged data behind intact headers still opens";
    }
}

// Truncation and header flips run on the solid LZMA2 and BCJ2 archives; the LZMA and copy archives
// get packed-data flips only.
INSTANTIATE_TEST_SUITE_P(Archives, DamagedArchives,
                         ::testing::Values(DamageCase{L"lzma2-solid", Damage::Truncate},
                                           DamageCase{L"lzma2-solid", Damage::FlipInStartHeader},
                                           DamageCase{L"lzma2-solid", Damage::FlipInPackedData},
                                           DamageCase{L"lzma2-solid", Damage::FlipInEndHeaders},
                                           DamageCase{L"bcj2", Damage::Truncate},
                                           DamageCase{L"bcj2", Damage::FlipInStartHeader},
                                           DamageCase{L"bcj2", Damage::FlipInPackedData},
                                           DamageCase{L"bcj2", Damage::FlipInEndHeaders},
                                           DamageCase{L"lzma", Damage::FlipInPackedData},
                                           DamageCase{L"copy", Damage::FlipInPackedData}),
    testing_support::PrintedName());

}  // namespace
