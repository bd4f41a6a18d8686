#pragma once
// The operations of a resource-package reader, which the program hands to the kit. Results
// follow the zip-reader convention: 0 for success.
#include <cstdint>

namespace DuiLib {

struct PackageReader {
    // A package from bytes that stay valid while it is open; null when they are no package.
    void* (*openMemory)(const void* bytes, std::uint32_t length);
    // A package in a file; null when it cannot be opened.
    void* (*openFile)(const wchar_t* path);
    // Looks an item up by relative path; writes its index and the low 32 bits of its size.
    std::uint32_t (*find)(void* package, const wchar_t* path, std::uint32_t* index, std::uint32_t* sizeLow);
    // Copies the item's bytes into `destination`, which holds the size that find reported.
    std::uint32_t (*extract)(void* package, std::uint32_t index, void* destination);
    std::uint32_t (*close)(void* package);
};

}  // namespace DuiLib
