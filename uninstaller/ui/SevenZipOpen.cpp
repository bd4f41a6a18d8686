// Opening a package: the archive decoded once, every file item copied into its own buffer.
#include "SevenZipPackage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include <7z.h>
#include <7zCrc.h>
#include <7zFile.h>

#include "MemoryInStream.h"

namespace {

// Every size the decoder allocates by (a decoded block, a branch filter's side streams, a packed
// header) is read from the archive's own headers, and the decoder takes it as it stands. So the
// decoder's allocations go through here, where a piece larger than any skin package can need is
// refused before it is taken; the decoder then fails the item as it does for memory it cannot get.
void* AllocBounded(ISzAllocPtr, size_t size) {
    if (size == 0 || size > kMaxSevenZipBlockSize) return nullptr;
    return std::malloc(size);
}

void FreeBounded(ISzAllocPtr, void* address) { std::free(address); }

const ISzAlloc kMainAlloc = {AllocBounded, FreeBounded};
const ISzAlloc kTempAlloc = {AllocBounded, FreeBounded};

// Look-ahead buffer between the input stream and the decoder.
constexpr size_t kLookBufferSize = size_t{1} << 18;

// The archive database, freed with its allocator.
class ArchiveDatabase {
public:
    ArchiveDatabase() { SzArEx_Init(&db_); }
    ~ArchiveDatabase() { SzArEx_Free(&db_, &kMainAlloc); }
    ArchiveDatabase(const ArchiveDatabase&) = delete;
    ArchiveDatabase& operator=(const ArchiveDatabase&) = delete;

    CSzArEx* Get() { return &db_; }

private:
    CSzArEx db_;
};

// The last decoded solid block, kept between items so each block is decoded only once.
struct SolidBlock {
    SolidBlock() = default;
    ~SolidBlock() { ISzAlloc_Free(&kMainAlloc, buffer); }
    SolidBlock(const SolidBlock&) = delete;
    SolidBlock& operator=(const SolidBlock&) = delete;

    UInt32 index = 0xFFFFFFFF;  // none decoded yet
    Byte* buffer = nullptr;
    size_t size = 0;
};

// An archive file opened through the decoder's own file stream, closed on destruction.
class ArchiveFile {
public:
    ArchiveFile() {
        File_Construct(&stream_.file);
        FileInStream_CreateVTable(&stream_);
        stream_.wres = 0;
    }
    ~ArchiveFile() { File_Close(&stream_.file); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    bool Open(const char* ansiPath) { return InFile_Open(&stream_.file, ansiPath) == 0; }
    const ISeekInStream* Stream() const { return &stream_.vt; }

private:
    CFileInStream stream_;
};

// Decodes one file item into an entry; false when it fails to decode, fails its checksum or its
// memory cannot be had.
bool DecodeEntry(const CSzArEx& db, ILookInStreamPtr input, UInt32 index, SolidBlock& block,
                 PackageEntry& entry) {
    try {
        const size_t nameLength = SzArEx_GetFileNameUtf16(&db, index, nullptr);
        entry.name.resize(nameLength);
        if (nameLength != 0) {
            SzArEx_GetFileNameUtf16(&db, index, reinterpret_cast<UInt16*>(&entry.name[0]));
            entry.name.pop_back();  // the terminator, which std::wstring keeps by itself
        }
        entry.nameLength = static_cast<std::uint32_t>(nameLength);
        entry.archiveIndex = index;
        entry.size = SzArEx_GetFileSize(&db, index);

        size_t offset = 0;
        size_t length = 0;
        if (SzArEx_Extract(&db, input, index, &block.index, &block.buffer, &block.size, &offset,
                           &length, &kMainAlloc, &kTempAlloc) != SZ_OK) {
            return false;
        }
        if (length != 0) {
            entry.data.reset(new std::uint8_t[length]);
            std::copy(block.buffer + offset, block.buffer + offset + length, entry.data.get());
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Reads the archive into the package; false when the decoder does not accept it as an archive.
// Items stop at the first one that fails: those before it stay.
bool ReadArchive(const ISeekInStream* stream, SevenZipPackage& package) {
    std::unique_ptr<Byte[]> lookBuffer(new (std::nothrow) Byte[kLookBufferSize]);
    if (!lookBuffer) {
        return false;
    }
    CLookToRead2 look;
    LookToRead2_CreateVTable(&look, False);  // exact mode: reads only what the decoder asks for
    look.buf = lookBuffer.get();
    look.bufSize = kLookBufferSize;
    look.realStream = stream;
    LookToRead2_INIT(&look);

    CrcGenerateTable();
    ArchiveDatabase db;
    if (SzArEx_Open(db.Get(), &look.vt, &kMainAlloc, &kTempAlloc) != SZ_OK) {
        return false;
    }

    SolidBlock block;
    const CSzArEx& archive = *db.Get();
    for (UInt32 index = 0; index < archive.NumFiles; ++index) {
        if (SzArEx_IsDir(&archive, index)) {
            continue;
        }
        PackageEntry entry;
        if (!DecodeEntry(archive, &look.vt, index, block, entry)) {
            break;
        }
        try {
            package.entries.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    return true;
}

}  // namespace

SevenZipPackage* OpenSevenZipFromMemory(const void* bytes, std::uint32_t length) {
    if (bytes == nullptr) {
        return nullptr;
    }
    try {
        auto package = std::make_unique<SevenZipPackage>();
        const MemoryInStream stream(bytes, length);
        if (!ReadArchive(stream.Stream(), *package)) {
            return nullptr;
        }
        return package.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

SevenZipPackage* OpenSevenZipFromFile(const wchar_t* path) {
    try {
        auto package = std::make_unique<SevenZipPackage>();
        ArchiveFile file;
        {
            const std::unique_ptr<char[]> ansiPath = WideToAnsiPath(path);
            if (!ansiPath || !file.Open(ansiPath.get())) {
                return nullptr;
            }
        }
        // A file the decoder does not read as an archive still gives a package, with no entries.
        ReadArchive(file.Stream(), *package);
        return package.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
