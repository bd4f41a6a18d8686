/*
 * Lists the DLL names a PE file imports, both those bound at load time and those delay-loaded,
 * from the file's bytes. Image::Parse checks the MZ and PE signatures, reads the image base and
 * section table, then walks the import and delay-import directories. Offset maps an RVA to a file
 * offset through the sections, Names walks one descriptor table, and Name reads one NUL-terminated
 * string. Every field is read through Reader only after Has or Offset has shown that its bytes lie
 * inside the file.
 */
#include "testing/PeImports.h"

#include "testing/TempFolder.h"
#include "win32/ByteOrder.h"

#include <windows.h>

#include <cstdint>
#include <algorithm>

namespace testing_support {
namespace {

// ReadPeImports refuses files above 256 MiB before reading them.
constexpr size_t kMaxFileSize = 256u << 20;
// Names of up to 260 characters are accepted; one still without its NUL at the 261st byte fails.
constexpr size_t kMaxNameLength = 260;
constexpr size_t kImportDescriptorSize = 20;  // IMAGE_IMPORT_DESCRIPTOR
constexpr size_t kDelayDescriptorSize = 32;   // IMAGE_DELAYLOAD_DESCRIPTOR

// Little-endian fields at checked offsets of the file.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    // The check is written as a subtraction so that a huge offset plus size cannot wrap around; an
    // offset equal to the file size passes only with size 0.
    bool Has(uint64_t offset, uint64_t size) const { return offset <= bytes_.size() && size <= bytes_.size() - offset; }
    uint16_t U16(uint64_t offset) const { return win32::ReadLittleEndian16(At(offset)); }
    uint32_t U32(uint64_t offset) const { return win32::ReadLittleEndian32(At(offset)); }
    uint64_t U64(uint64_t offset) const { return U32(offset) | static_cast<uint64_t>(U32(offset + 4)) << 32; }
    const std::string& Bytes() const { return bytes_; }

private:
    // This does no check of its own, so callers must have called Has for the range first.
    const uint8_t* At(uint64_t offset) const {
        return reinterpret_cast<const uint8_t*>(bytes_.data()) + static_cast<size_t>(offset);
    }
    const std::string& bytes_;
};

// One row of the section table: where the section lies in memory and where its raw data lies in
// the file.
struct Section {
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawOffset;
    uint32_t rawSize;
};

class Image {
public:
    explicit Image(const std::string& bytes) : in_(bytes) {}

    bool Parse(PeImports& imports, std::string& error) {
        if (!in_.Has(0, 0x40) || in_.U16(0) != 0x5A4D) return Fail(error, "no MZ header");
        // The file offset of the PE signature is stored at 0x3C of the MZ header.
        const uint64_t nt = in_.U32(0x3C);
        if (!in_.Has(nt, 24) || in_.U32(nt) != 0x00004550) return Fail(error, "no PE signature");
        // The file header holds the section count at byte 6 and the optional header's size at byte
        // 20; the optional header follows the 24 bytes of signature and file header.
        const uint32_t sectionCount = in_.U16(nt + 6);
        const uint32_t optionalSize = in_.U16(nt + 20);
        const uint64_t optional = nt + 24;
        if (!in_.Has(optional, optionalSize)) return Fail(error, "optional header beyond the file");
        const uint16_t magic = optionalSize >= 2 ? in_.U16(optional) : 0;
        uint64_t directories = 0;
        // 0x10B marks a 32-bit optional header and 0x20B a 64-bit one; they place the image base
        // and the data directories differently, and the 64-bit image base is 8 bytes wide.
        if (magic == 0x10B) {
            directories = optional + 96;
            if (optionalSize < 96) return Fail(error, "short optional header");
            imageBase_ = in_.U32(optional + 28);
        } else if (magic == 0x20B) {
            directories = optional + 112;
            if (optionalSize < 112) return Fail(error, "short optional header");
            imageBase_ = in_.U64(optional + 24);
        } else {
            return Fail(error, "unknown optional header magic");
        }
        const uint32_t directoryCount = in_.U32(directories - 4);
        if (directoryCount > 16 || directories + uint64_t{directoryCount} * 8 > optional + optionalSize) {
            return Fail(error, "data directories beyond the optional header");
        }
        const uint64_t table = optional + optionalSize;
        if (!in_.Has(table, uint64_t{sectionCount} * 40)) return Fail(error, "section table beyond the file");
        for (uint32_t i = 0; i < sectionCount; ++i) {
            const uint64_t at = table + uint64_t{i} * 40;
            // Each section header is 40 bytes, with the virtual size at 8, the virtual address at
            // 12, the raw size at 16 and the raw offset at 20.
            sections_.push_back(Section{in_.U32(at + 12), in_.U32(at + 8), in_.U32(at + 20), in_.U32(at + 16)});
        }
        // A directory beyond the count reads as RVA 0, which Names takes to mean there is no
        // table.
        const auto directory = [&](uint32_t index) {
            return index < directoryCount ? in_.U32(directories + uint64_t{index} * 8) : 0u;
        };
        // The name RVA is at byte 12 of an import descriptor and at byte 4 of a delay descriptor.
        if (!Names(directory(IMAGE_DIRECTORY_ENTRY_IMPORT), kImportDescriptorSize, 12, false, imports.loadTime,
                   error)) {
            return false;
        }
        return Names(directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT), kDelayDescriptorSize, 4, true,
                     imports.delayLoaded, error);
    }

private:
    static bool Fail(std::string& error, const char* reason) {
        error = reason;
        return false;
    }

    // The file offset of an RVA inside a section's raw data, with at least `size` bytes there.
    bool Offset(uint64_t rva, uint64_t size, uint64_t& offset) const {
        for (const Section& s : sections_) {
            // A section covers the larger of its virtual and raw sizes. An RVA in that range but
            // past the raw data has no bytes in the file, so the search stops with false and does
            // not try later sections.
            const uint64_t span = std::max(s.virtualSize, s.rawSize);
            if (rva < s.virtualAddress || rva - s.virtualAddress >= span) continue;
            const uint64_t into = rva - s.virtualAddress;
            // For example, a raw size of 0x200 with into at 0x1F8 leaves 8 bytes, so a 20-byte
            // descriptor there fails.
            if (into >= s.rawSize || size > s.rawSize - into) return false;
            offset = uint64_t{s.rawOffset} + into;
            return in_.Has(offset, size);
        }
        return false;
    }

    // The names of one descriptor table, which ends with a descriptor of zeros.
    bool Names(uint32_t tableRva, size_t descriptorSize, size_t nameField, bool delay, std::vector<std::string>& names,
               std::string& error) const {
        if (tableRva == 0) return true;
        for (uint64_t index = 0;; ++index) {
            uint64_t at = 0;
            // No count bounds the loop: it ends at the zero descriptor, or when the next
            // descriptor falls outside a section's raw data.
            if (!Offset(tableRva + index * descriptorSize, descriptorSize, at)) {
                return Fail(error, "import descriptor beyond its section");
            }
            if (in_.Bytes().compare(static_cast<size_t>(at), descriptorSize, std::string(descriptorSize, '\0')) == 0) {
                return true;
            }
            uint64_t nameRva = in_.U32(at + nameField);
            // Delay descriptors of the first kind (attribute bit 0 clear) hold addresses, not RVAs.
            if (delay && (in_.U32(at) & 1) == 0) {
                // For example, an image base of 0x400000 and a name address of 0x402000 give RVA
                // 0x2000.
                if (nameRva < imageBase_) return Fail(error, "delay import name below the image");
                nameRva -= imageBase_;
            }
            std::string name;
            if (!Name(nameRva, name)) return Fail(error, "import name beyond its section or unterminated");
            names.push_back(name);
        }
    }

    bool Name(uint64_t rva, std::string& name) const {
        for (size_t length = 0; length <= kMaxNameLength; ++length) {
            uint64_t at = 0;
            if (!Offset(rva + length, 1, at)) return false;
            const char c = in_.Bytes()[static_cast<size_t>(at)];
            // An empty name counts as a failure.
            if (c == '\0') return length > 0;
            name.push_back(c);
        }
        return false;
    }

    Reader in_;
    uint64_t imageBase_ = 0;
    std::vector<Section> sections_;
};

}  // namespace

bool ParsePeImports(const std::string& file, PeImports& imports, std::string& error) {
    // The output is cleared first, but names are appended as they are found, so after a failure it
    // may still hold names read before the error.
    imports = PeImports{};
    return Image(file).Parse(imports, error);
}

bool ReadPeImports(const std::wstring& path, PeImports& imports, std::string& error) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        error = "cannot read the file's size";
        return false;
    }
    // The size comes from the attributes before anything is read, so an oversized file is never
    // loaded.
    if (data.nFileSizeHigh != 0 || data.nFileSizeLow > kMaxFileSize) {
        error = "file larger than any program of ours";
        return false;
    }
    const std::string bytes = ReadFileBytes(path);
    // A read that is short or long, for instance because the file changed between the two calls,
    // is reported and not parsed.
    if (bytes.size() != data.nFileSizeLow) {
        error = "file not read whole";
        return false;
    }
    return ParsePeImports(bytes, imports, error);
}

}  // namespace testing_support
