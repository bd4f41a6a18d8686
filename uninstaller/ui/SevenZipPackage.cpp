// Lookups in an open package and its release.
#include "SevenZipPackage.h"

#include <windows.h>

#include <cstring>
#include <new>

// Searches the package's entries in archive order and gives the first case-insensitive match.
std::uint32_t FindSevenZipItem(SevenZipPackage* package, const wchar_t* path,
                               std::uint32_t* archiveIndex, SevenZipItemSize* size) {
    if (package == nullptr || path == nullptr) {
        return kSevenZipFailed;
    }
    // Skins write "\" between folders; the archive stores "/".
    std::wstring archivePath;
    try {
        archivePath = path;
        ReplaceAllText(archivePath, L"\\", L"/");
    } catch (const std::bad_alloc&) {
        return kSevenZipFailed;
    }
    for (const PackageEntry& entry : package->entries) {
        // nameLength counts the terminator, so for example "res\\a.png" becomes "res/a.png" with 9
        // units and matches only entries of length 10. The cheap length test runs before the
        // comparison.
        if (entry.nameLength == archivePath.size() + 1 &&
            lstrcmpiW(entry.name.c_str(), archivePath.c_str()) == 0) {
            *archiveIndex = entry.archiveIndex;
            size->low = static_cast<std::uint32_t>(entry.size);
            size->high = static_cast<std::uint32_t>(entry.size >> 32);
            return kSevenZipOk;
        }
    }
    return kSevenZipFailed;
}

// Finds the entry by the archive index that FindSevenZipItem reported.
std::uint32_t ExtractSevenZipItem(SevenZipPackage* package, std::uint32_t archiveIndex,
                                  void* destination) {
    if (package == nullptr) {
        return kSevenZipFailed;
    }
    for (const PackageEntry& entry : package->entries) {
        if (entry.archiveIndex == archiveIndex) {
            // Only the low 32 bits of the size are copied. An empty item copies nothing and still
            // succeeds.
            const auto length = static_cast<std::uint32_t>(entry.size);
            if (length != 0) {
                std::memcpy(destination, entry.data.get(), length);
            }
            return kSevenZipOk;
        }
    }
    return kSevenZipFailed;
}

std::uint32_t CloseSevenZip(SevenZipPackage* package) {
    if (package == nullptr) {
        return kSevenZipFailed;
    }
    // Deleting the package also frees every entry's data.
    delete package;
    return kSevenZipOk;
}
