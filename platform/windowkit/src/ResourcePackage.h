#pragma once
// The process's one resource package: opened once from a resource or a file, read by the skin
// builder and the image loader, kept until the kit terminates or another package is given.
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "windowkit/PackageReader.h"

namespace DuiLib::ResourcePackage {

enum class LoadResult {
    kReady,       // the package is open (now or from before)
    kOpenFailed,  // the package was there but could not be opened; not retried
    kNoResource,  // the resource is missing, cannot be loaded or is empty
};

// Selects the 7z reader instead of the zip reader for packages opened from now on.
void UseSevenZip(bool use);
// The 7z reader, which the program hands over (null: none); it must outlive every package.
void SetSevenZipReader(const PackageReader* reader);
bool UsesSevenZip();

// The package from resource `id` of type "ZIPRES" in `module`, copied into a buffer that is
// kept for the process. A package already taken from that resource is used again.
LoadResult LoadFromResource(HMODULE module, int id);
// The package in a file. A package already taken from that file is used again.
LoadResult LoadFromFile(const std::wstring& path);
bool IsOpen();

// Copies an item out of the open package. False when there is no package, the item is missing
// or empty, larger than `maxSize` (0: no limit) or cannot be copied.
bool ReadItem(const std::wstring& name, std::size_t maxSize, std::vector<BYTE>& bytes);

// Closes the package; the next load opens one again.
void Close();

}  // namespace DuiLib::ResourcePackage
