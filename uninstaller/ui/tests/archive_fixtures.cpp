/*
 * Finds the test archives in a sevenzip folder beside the test program and reads their bytes,
 * their listing text files and a tree of expected files. ListedItems parses key = value lines that
 * follow a line of ten dashes. Each item starts at a Path key, and the Size, Attributes and Method
 * keys fill in the most recent item. OpenFromMemory and ReadItem drive the package API directly.
 */
#include "archive_fixtures.h"

#include <windows.h>

#include <sstream>

#include "testing/TempFolder.h"
#include "win32/TextConversion.h"

namespace archive_fixtures {

namespace {

// Tree paths are given with forward slashes and converted here for the Windows file API.
std::wstring ToBackslashes(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

}  // namespace

std::wstring ArchiveFolder() {
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder(module, length);
    // The folder beside the program, found by cutting its full path at the last backslash.
    return folder.substr(0, folder.find_last_of(L'\\')) + L"\\sevenzip";
}

std::string ArchiveBytes(const std::wstring& name) {
    return testing_support::ReadFileBytes(ArchiveFolder() + L"\\" + name + L".7z");
}

std::vector<ListedItem> ListedItems(const std::wstring& name) {
    std::istringstream listing(
        testing_support::ReadFileBytes(ArchiveFolder() + L"\\" + name + L".txt"));
    std::vector<ListedItem> items;
    bool inItems = false;  // the archive's own record comes before the "----------" line
    std::string line;
    while (std::getline(listing, line)) {
        // Removes the carriage return left by CRLF line endings, so the key comparisons still
        // match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "----------") {
            inItems = true;
            continue;
        }
        if (!inItems) continue;
        const size_t equals = line.find(" = ");
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 3);
        if (key == "Path") {
            items.emplace_back();
            items.back().path = win32::WideFromUtf8(value);
        } else if (items.empty()) {
            continue;
        } else if (key == "Size") {
            // std::stoull throws when the Size value is not a number.
            items.back().size = std::stoull(value);
        } else if (key == "Attributes") {
            // An Attributes value starting with D marks the item as a folder.
            items.back().folder = !value.empty() && value[0] == 'D';
        } else if (key == "Method") {
            items.back().method = value;
        }
    }
    return items;
}

std::string TreeFileBytes(const std::wstring& path) {
    return testing_support::ReadFileBytes(ArchiveFolder() + L"\\tree\\" + ToBackslashes(path));
}

// A failed open still returns a handle, wrapping a null pointer.
PackageHandle OpenFromMemory(const std::string& bytes) {
    return PackageHandle(
        OpenSevenZipFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

bool ReadItem(SevenZipPackage* package, const std::wstring& path, std::string& bytes) {
    std::uint32_t index = 0;
    SevenZipItemSize size{};
    // Looks up the item's index and size by path, then extracts into a string already sized to
    // hold it; false when either step fails.
    if (FindSevenZipItem(package, path.c_str(), &index, &size) != kSevenZipOk) return false;
    bytes.assign(size.low, '\0');
    return ExtractSevenZipItem(package, index, &bytes[0]) == kSevenZipOk;
}

}  // namespace archive_fixtures
