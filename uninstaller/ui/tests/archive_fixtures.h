#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SevenZipPackage.h"

namespace archive_fixtures {

// Closes a package when the test lets go of it.
struct PackageCloser {
    void operator()(SevenZipPackage* package) const { CloseSevenZip(package); }
};
using PackageHandle = std::unique_ptr<SevenZipPackage, PackageCloser>;

// One item as 7zz lists it, in archive order.
struct ListedItem {
    std::wstring path;  // "/" between folders
    std::uint64_t size = 0;
    bool folder = false;
    std::string method;
};

// The folder of the build-time archives (next to the test program).
std::wstring ArchiveFolder();
// The bytes of NAME.7z.
std::string ArchiveBytes(const std::wstring& name);
// The items of NAME.7z, from the listing that 7zz wrote beside it.
std::vector<ListedItem> ListedItems(const std::wstring& name);
// The bytes of a packed file as it is on disk; `path` uses "/".
std::string TreeFileBytes(const std::wstring& path);

PackageHandle OpenFromMemory(const std::string& bytes);

// Finds and copies out an item; false when either step fails.
bool ReadItem(SevenZipPackage* package, const std::wstring& path, std::string& bytes);

}  // namespace archive_fixtures
