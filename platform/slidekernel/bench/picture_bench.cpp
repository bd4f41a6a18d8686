// Exports one second of a 1920 x 1080 composition whose background is a large grey picture
// (8000 x 8000 unless given as the first argument) and prints the time it took and how far
// the process's peak working set rose. With a second argument the picture is a progressive
// JPEG of that many scans instead of a PNG. Ends with 1 when the export failed or wrote fewer
// frames than the second holds: a time for frames never written would measure nothing.
#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Exporter.h"
#include "FileAccess.h"
#include "testing/JpegFixture.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "win32/TextConversion.h"

namespace {

size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

unsigned long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc > 1 ? std::atoi(argv[1]) : 8000;
    const int scans = argc > 2 ? std::atoi(argv[2]) : 0;
    const testing_support::TempFolder folder;
    const std::wstring picture = folder / (scans > 0 ? L"background.jpg" : L"background.png");
    const bool written =
        side > 0 && (scans > 0 ? testing_support::WriteFileBytes(
                                     picture, testing_support::GreyJpegOfEmptyScans(
                                                  side, side, scans, testing_support::JpegCoding::Progressive))
                               : testing_support::WriteLargeGreyPng(picture, side, side, 200));
    if (!written) {
        std::fprintf(stderr, "cannot write the picture\n");
        return 1;
    }
    slidekernel::Composition composition;
    composition.frameWidth = 1920;
    composition.frameHeight = 1080;
    composition.framesPerSecond = 25;
    const std::wstring out = folder / L"out.y4m";
    composition.outPath = win32::Utf8FromWide(out);
    slidekernel::MediaLayer background;
    background.path = win32::Utf8FromWide(picture);
    composition.scenes.push_back(slidekernel::SceneLayer{0, 1000, false, {background}});

    const size_t before = PeakWorkingSet();
    const auto start = std::chrono::steady_clock::now();
    slidekernel::ExportProgress progress;
    const bool exported = slidekernel::ExportComposition(composition, progress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double growth = static_cast<double>(PeakWorkingSet() - before) / (1 << 20);
    // Every frame carries at least its 4:4:4 pixels, 3 bytes each.
    const unsigned long long frameBytes = 1920ull * 1080 * 3;
    const unsigned long long frames = FileSize(out) / frameBytes;
    std::printf("%d x %d grey %s background, 25 frames of 1920 x 1080: %s in %.2f s, peak working set +%.0f MiB\n",
                side, side, scans > 0 ? (std::to_string(scans) + "-scan JPEG").c_str() : "PNG",
                exported ? "exported" : "FAILED", seconds, growth);
    if (exported && frames < 25) {
        std::fprintf(stderr, "the export holds %llu whole frames of 25: no figure\n", frames);
        return 1;
    }
    return exported ? 0 : 1;
}
