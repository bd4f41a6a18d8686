/*
 * Reads ustar tar archives held in memory and serves them through the kit's package reader
 * interface. OpenMemory walks the 512-byte headers up to the end-of-archive block and records each
 * regular file's name, size and a pointer into the caller's buffer, so that buffer must outlive
 * the package. Find matches names after ComparableName, Extract copies an item's bytes out, and
 * Close frees what OpenMemory returned. The functions return 0 on success and 1 on failure.
 */
#include "TarPackageReader.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kit_test {
namespace {

// The block size and the header field offsets and widths follow the ustar layout.
constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameWidth = 100;
constexpr std::size_t kSizeOffset = 124;
constexpr std::size_t kSizeWidth = 12;
constexpr std::size_t kTypeOffset = 156;
constexpr std::size_t kMagicOffset = 257;

struct Item {
    std::wstring name;
    const unsigned char* bytes;
    // `bytes` points into the buffer given to OpenMemory, and the data is not copied.
    std::uint32_t size;
};

struct TarPackage {
    std::vector<Item> items;
};

// Names compare as Windows paths: either slash, ASCII letters in any case.
std::wstring ComparableName(std::wstring name) {
    for (wchar_t& c : name) {
        if (c == L'\\') {
            c = L'/';
        } else if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return name;
}

// An octal size field; false for anything else or a size past 32 bits.
bool ReadSize(const unsigned char* field, std::uint32_t& size) {
    std::uint64_t value = 0;
    std::size_t i = 0;
    // Leading spaces are skipped, then octal digits are read, then only spaces or NULs may follow.
    // For example, "00000001274" followed by a NUL gives 700.
    while (i < kSizeWidth && field[i] == ' ') {
        ++i;
    }
    const std::size_t first = i;
    for (; i < kSizeWidth && field[i] >= '0' && field[i] <= '7'; ++i) {
        value = value * 8 + static_cast<std::uint64_t>(field[i] - '0');
        // The check runs after each digit, so the value cannot grow past 32 bits before it is
        // rejected.
        if (value > UINT32_MAX) {
            return false;
        }
    }
    // A field with no digits is rejected rather than read as size 0.
    if (i == first) {
        return false;
    }
    for (; i < kSizeWidth; ++i) {
        if (field[i] != ' ' && field[i] != '\0') {
            return false;
        }
    }
    size = static_cast<std::uint32_t>(value);
    return true;
}

bool IsZeroBlock(const unsigned char* block) {
    for (std::size_t i = 0; i < kBlock; ++i) {
        if (block[i] != 0) {
            return false;
        }
    }
    return true;
}

// Regular files only, named by the header's name field (the test packages hold short names).
void* OpenMemory(const void* bytes, std::uint32_t length) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    auto package = std::make_unique<TarPackage>();
    std::size_t offset = 0;
    for (;;) {
        // Offset never passes length (see the step below), so this subtraction cannot wrap.
        if (length - offset < kBlock) {
            return nullptr;  // no end-of-archive block: cut short, or no archive at all
        }
        const unsigned char* header = data + offset;
        if (IsZeroBlock(header)) {
            break;
        }
        std::uint32_t size = 0;
        if (std::memcmp(header + kMagicOffset, "ustar", 5) != 0 || !ReadSize(header + kSizeOffset, size)) {
            return nullptr;
        }
        offset += kBlock;
        if (size > length - offset) {
            return nullptr;
        }
        const char type = static_cast<char>(header[kTypeOffset]);
        // Other entry types are skipped, but their data blocks are still stepped over.
        if (type == '0' || type == '\0') {
            const auto* name = reinterpret_cast<const char*>(header);
            // The name field is not always NUL-terminated, so at most 100 bytes are read. Each
            // byte becomes one wide character.
            const std::size_t nameLength = strnlen(name, kNameWidth);
            package->items.push_back(
                Item{ComparableName(std::wstring(name, name + nameLength)), data + offset, size});
        }
        // Rounds the size up to whole blocks. For example, 700 becomes 1024, and 0 stays 0.
        const std::size_t padded = (static_cast<std::size_t>(size) + kBlock - 1) / kBlock * kBlock;
        // When padding would run past the end, the offset stops at length, and the next pass then
        // fails for lack of an end-of-archive block.
        offset = padded > length - offset ? length : offset + padded;
    }
    return package.release();
}

void* OpenFile(const wchar_t*) {
    return nullptr;  // the kit's tests hold their packages in resources only
}

std::uint32_t Find(void* package, const wchar_t* path, std::uint32_t* index, std::uint32_t* sizeLow) {
    const std::vector<Item>& items = static_cast<TarPackage*>(package)->items;
    const std::wstring wanted = ComparableName(path);
    // With duplicate names, the first entry wins.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == wanted) {
            *index = static_cast<std::uint32_t>(i);
            *sizeLow = items[i].size;
            return 0;
        }
    }
    return 1;
}

std::uint32_t Extract(void* package, std::uint32_t index, void* destination) {
    const std::vector<Item>& items = static_cast<TarPackage*>(package)->items;
    if (index >= items.size()) {
        return 1;
    }
    std::memcpy(destination, items[index].bytes, items[index].size);
    return 0;
}

std::uint32_t Close(void* package) {
    delete static_cast<TarPackage*>(package);
    return 0;
}

const DuiLib::PackageReader kTarReader = {OpenMemory, OpenFile, Find, Extract, Close};

}  // namespace

const DuiLib::PackageReader& TarPackageReader() { return kTarReader; }

}  // namespace kit_test
