#include "crafted_archive.h"

#include <7zCrc.h>

namespace crafted_archive {

namespace {

// Property ids of the 7z header.
constexpr char kEnd = 0x00;
constexpr char kHeader = 0x01;
constexpr char kMainStreamsInfo = 0x04;
constexpr char kFilesInfo = 0x05;
constexpr char kPackInfo = 0x06;
constexpr char kUnpackInfo = 0x07;
constexpr char kSize = 0x09;
constexpr char kFolder = 0x0B;
constexpr char kCodersUnpackSize = 0x0C;
constexpr char kName = 0x11;
constexpr char kEncodedHeader = 0x17;

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The format's variable-length number; large ones always in the nine-byte form.
void PutNumber(std::string& out, std::uint64_t value) {
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
        return;
    }
    out.push_back(static_cast<char>(0xFF));
    PutLittleEndian(out, value, 8);
}

std::uint32_t Crc(const std::string& bytes) {
    CrcGenerateTable();
    return CrcCalc(bytes.data(), bytes.size());
}

// Pack streams one after another from `packPos`, each the whole of a stored block that claims
// the matching unpacked size; one file item per block.
std::string StreamsInfo(std::uint64_t packPos, const std::vector<std::uint64_t>& packSizes,
                        const std::vector<std::uint64_t>& unpackSizes) {
    std::string out{kPackInfo};
    PutNumber(out, packPos);
    PutNumber(out, packSizes.size());
    out.push_back(kSize);
    for (std::uint64_t size : packSizes) PutNumber(out, size);
    out.push_back(kEnd);
    out.push_back(kUnpackInfo);
    out.push_back(kFolder);
    PutNumber(out, unpackSizes.size());
    out.push_back(0);  // the folders follow here
    for (size_t i = 0; i < unpackSizes.size(); ++i) out += std::string{1, 1, 0};  // one coder, copy
    out.push_back(kCodersUnpackSize);
    for (std::uint64_t size : unpackSizes) PutNumber(out, size);
    out.push_back(kEnd);
    out.push_back(kEnd);
    return out;
}

std::string Header(const std::vector<StoredItem>& items) {
    std::vector<std::uint64_t> packSizes;
    std::vector<std::uint64_t> unpackSizes;
    std::string names(1, 0);  // not external
    for (const StoredItem& item : items) {
        packSizes.push_back(item.bytes.size());
        unpackSizes.push_back(item.claimedSize);
        for (wchar_t c : item.name) PutLittleEndian(names, static_cast<std::uint16_t>(c), 2);
        PutLittleEndian(names, 0, 2);
    }
    std::string out{kHeader, kMainStreamsInfo};
    out += StreamsInfo(0, packSizes, unpackSizes);
    out.push_back(kFilesInfo);
    PutNumber(out, items.size());
    out.push_back(kName);
    PutNumber(out, names.size());
    out += names;
    out.push_back(kEnd);
    out.push_back(kEnd);
    return out;
}

// The signature header, the packed data and the header that ends the archive.
std::string Archive(const std::string& packed, const std::string& header) {
    std::string start;
    PutLittleEndian(start, packed.size(), 8);  // where the header starts after the signature header
    PutLittleEndian(start, header.size(), 8);
    PutLittleEndian(start, Crc(header), 4);
    std::string out{'7', 'z', '\xBC', '\xAF', '\x27', '\x1C', 0, 4};
    PutLittleEndian(out, Crc(start), 4);
    return out + start + packed + header;
}

std::string PackedData(const std::vector<StoredItem>& items) {
    std::string packed;
    for (const StoredItem& item : items) packed += item.bytes;
    return packed;
}

}  // namespace

std::string StoredArchive(const std::vector<StoredItem>& items) {
    return Archive(PackedData(items), Header(items));
}

std::string StoredArchiveWithPackedHeader(const std::vector<StoredItem>& items, std::uint64_t claimedHeaderSize) {
    const std::string data = PackedData(items);
    const std::string header = Header(items);
    const std::string encoded = kEncodedHeader + StreamsInfo(data.size(), {header.size()}, {claimedHeaderSize});
    return Archive(data + header, encoded);
}

}  // namespace crafted_archive
