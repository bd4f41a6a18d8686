#pragma once
// 7z archives written byte by byte, so a test can make headers claim what a packer never would.
#include <cstdint>
#include <string>
#include <vector>

namespace crafted_archive {

// One file item, stored (copy method) in a block of its own whose header says it unpacks to
// `claimedSize` bytes; a claim other than the size of `bytes` never decodes.
struct StoredItem {
    std::wstring name;
    std::string bytes;
    std::uint64_t claimedSize;
};

// The items in order, with a plain header.
std::string StoredArchive(const std::vector<StoredItem>& items);

// The same archive with its header stored as a packed stream of its own, whose header claims it
// unpacks to `claimedHeaderSize` bytes.
std::string StoredArchiveWithPackedHeader(const std::vector<StoredItem>& items, std::uint64_t claimedHeaderSize);

}  // namespace crafted_archive
