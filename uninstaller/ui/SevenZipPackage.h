#pragma once
// The skin-package reader: a 7z archive whose file items are all decompressed into memory when it
// is opened, then looked up by relative path and copied out. Results follow the window kit's zip
// reader convention (0 for success), so the kit can call either reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PackageText.h"

// One file item of the archive, decompressed.
struct PackageEntry {
    std::wstring name;                     // as the archive stores it, "/" between folders
    std::uint32_t nameLength = 0;          // UTF-16 units including the terminating zero
    std::uint32_t archiveIndex = 0;        // position among all items, directories counted
    std::unique_ptr<std::uint8_t[]> data;  // none for an empty item
    std::uint64_t size = 0;                // from the archive's item record
};

// The handle of an open package: the file items in archive order, directories left out.
struct SevenZipPackage {
    std::vector<PackageEntry> entries;
};

// An item's 64-bit size as two 32-bit halves, low half first.
struct SevenZipItemSize {
    std::uint32_t low;
    std::uint32_t high;
};

// The largest piece the decoder may hold at once, a decoded block above all. The shipped skin
// package unpacks to 37 KB in one block and the window kit takes a skin file of at most
// 4 MiB; an archive that claims more is no skin package, and its items from that block on are
// left out as items that fail to decompress are.
constexpr std::size_t kMaxSevenZipBlockSize = std::size_t{16} << 20;

constexpr std::uint32_t kSevenZipOk = 0;
constexpr std::uint32_t kSevenZipFailed = 0x10000;

// Copies the bytes, then decodes them; the caller may free its bytes on return. No handle when the
// bytes are not a readable 7z archive.
SevenZipPackage* OpenSevenZipFromMemory(const void* bytes, std::uint32_t length);
// No handle when the path has no ANSI form or the file cannot be opened; a file that is not a
// readable archive gives a handle with no entries.
SevenZipPackage* OpenSevenZipFromFile(const wchar_t* path);
// Looks `path` up without regard to case, "\" read as "/". On success writes the item's archive
// index (the key for ExtractSevenZipItem on this handle) and its size; otherwise writes nothing.
std::uint32_t FindSevenZipItem(SevenZipPackage* package, const wchar_t* path,
                               std::uint32_t* archiveIndex, SevenZipItemSize* size);
// Copies the item's bytes into `destination`, which holds at least the size that
// FindSevenZipItem reported.
std::uint32_t ExtractSevenZipItem(SevenZipPackage* package, std::uint32_t archiveIndex,
                                  void* destination);
// Releases the package and everything in it.
std::uint32_t CloseSevenZip(SevenZipPackage* package);
