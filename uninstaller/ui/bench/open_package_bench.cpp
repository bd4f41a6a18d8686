// Times OpenSevenZipFromMemory on one package: the whole archive decoded and copied into entries.
// Usage: clearvo_skinpackage_bench [ARCHIVE] (default: skin-20mb.7z beside the program).
// Ends with 1 when the package does not open or opens with nothing in it: a figure for an empty
// result would time a refusal, not the decoding.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SevenZipPackage.h"
#include "win32/UniqueHandle.h"

namespace {

// Builds the default archive path by cutting the program's own full path at its last backslash and
// appending skin-20mb.7z; for example, C:\b\bench.exe gives C:\b\skin-20mb.7z.
std::wstring DefaultArchive() {
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path(module, length);
    return path.substr(0, path.find_last_of(L'\\')) + L"\\skin-20mb.7z";
}

// Reads the whole file in one ReadFile call. The result is empty when the file cannot be opened,
// when its size is unknown or not below 0x7FFFFFFF bytes, or when fewer bytes arrive, so the
// caller treats empty as failure; an empty file looks the same.
std::vector<char> ReadWholeFile(const std::wstring& path) {
    std::vector<char> bytes;
    const win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return bytes;
    LARGE_INTEGER size{};
    // The bound keeps the size within the DWORD count that ReadFile takes and the uint32 size
    // later passed to OpenSevenZipFromMemory.
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart < 0x7FFFFFFF) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
            read != bytes.size()) {
            bytes.clear();
        }
    }
    return bytes;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring archive = argc > 1 ? argv[1] : DefaultArchive();
    const std::vector<char> bytes = ReadWholeFile(archive);
    if (bytes.empty()) {
        std::fwprintf(stderr, L"cannot read %ls\n", archive.c_str());
        return 1;
    }
    constexpr int kRuns = 5;
    // Starts above any real time, so the first run's figure always replaces it.
    double best = 1e300;
    unsigned long long unpacked = 0;
    size_t items = 0;
    // Opens the same bytes five times and keeps only the fastest time, so one slow run does not
    // set the figure.
    for (int run = 0; run < kRuns; ++run) {
        LARGE_INTEGER start, end;
        // Only the open itself falls between the two counter reads; summing the entries and
        // closing the package are not timed.
        QueryPerformanceCounter(&start);
        SevenZipPackage* package =
            OpenSevenZipFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        QueryPerformanceCounter(&end);
        if (package == nullptr) {
            std::fwprintf(stderr, L"%ls does not open\n", archive.c_str());
            return 1;
        }
        best = std::min(best, Seconds(start, end));
        // Reset on each run, so the printed totals describe one package and not five added
        // together.
        unpacked = 0;
        for (const PackageEntry& entry : package->entries) unpacked += entry.size;
        items = package->entries.size();
        CloseSevenZip(package);
    }
    if (items == 0 || unpacked == 0) {
        std::fwprintf(stderr, L"%ls opened with nothing unpacked (%zu items): no figure\n", archive.c_str(), items);
        return 1;
    }
    // Uses decimal megabytes: for example, 20,000,000 bytes unpacked in 0.1 s prints 20.0 MB and
    // 200.0 MB/s.
    const double megabytes = static_cast<double>(unpacked) / 1e6;
    std::printf("%zu items, %.1f MB unpacked from %.1f MB in %.0f ms (best of %d): %.1f MB/s\n",
                items, megabytes, static_cast<double>(bytes.size()) / 1e6, best * 1000, kRuns,
                megabytes / best);
    return 0;
}
