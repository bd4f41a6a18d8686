/*
 * Adapts the package functions to the kit's PackageReader table of five callbacks, which pass the
 * package as a plain pointer. Installing the reader hands the kit this table and switches its
 * package loading to 7z.
 */
#include "SevenZipKitReader.h"

#include "SevenZipPackage.h"
#include "windowkit/PaintManagerUI.h"

namespace {

const DuiLib::PackageReader kSevenZipReader = {
    [](const void* bytes, std::uint32_t length) -> void* { return OpenSevenZipFromMemory(bytes, length); },
    [](const wchar_t* path) -> void* { return OpenSevenZipFromFile(path); },
    [](void* package, const wchar_t* path, std::uint32_t* index, std::uint32_t* sizeLow) {
        // The size is zeroed first, because a failed find writes nothing, so a failure reports a
        // size of 0.
        SevenZipItemSize size{};
        const std::uint32_t result = FindSevenZipItem(static_cast<SevenZipPackage*>(package), path, index, &size);
        *sizeLow = size.low;
        return result;
    },
    [](void* package, std::uint32_t index, void* destination) {
        return ExtractSevenZipItem(static_cast<SevenZipPackage*>(package), index, destination);
    },
    [](void* package) { return CloseSevenZip(static_cast<SevenZipPackage*>(package)); },
};

}  // namespace

const DuiLib::PackageReader& SevenZipKitReader() { return kSevenZipReader; }

void UseSevenZipSkinPackage() {
    // The reader is set before the switch, so the kit has a reader as soon as 7z loading is on.
    DuiLib::CPaintManagerUI::SetSevenZipReader(&kSevenZipReader);
    DuiLib::CPaintManagerUI::UseSevenZipPackage(true);
}
