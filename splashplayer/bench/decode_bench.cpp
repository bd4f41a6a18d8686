// Times opening one frame three ways, alternating, 20 rounds each, for a 600 x 400 and a
// 3840 x 2160 RGBA frame: GDI+ decoding the file by its path, OpenFrameImage (read, check, then
// a stream over the checked bytes), and the former in-memory open (the checked bytes copied into
// global memory for a stream of CreateStreamOnHGlobal). Each open ends with reading a pixel, so
// a decoder that decodes lazily is timed whole. Then the checks OpenFrameImage makes before it
// decodes, alone.
//
// With frame files as arguments it times OpenFrameImage on each of them instead, and says
// whether the frame opened. Ends with 1 when a frame that should open did not.
#include "FrameImage.h"
#include "GradientFrame.h"
#include "PngImageData.h"
#include "StillPng.h"
#include "testing/TempFolder.h"
#include "win32/GdiPlusSession.h"

#include <windows.h>
#include <gdiplus.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Gdiplus::DllExports;
using splash::ImagePtr;

namespace {

constexpr int kRounds = 20;

// True when the image holds a picture of the given width and a pixel could be read.
bool Decoded(const ImagePtr& image, UINT width) {
    UINT w = 0;
    Gdiplus::ARGB pixel = 0;
    return image && GdipGetImageWidth(image.get(), &w) == Gdiplus::Ok && w == width &&
           GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.get()), 1, 1, &pixel) == Gdiplus::Ok;
}

ImagePtr OpenFile(const std::wstring& path) {
    Gdiplus::GpImage* image = nullptr;
    GdipLoadImageFromFile(path.c_str(), &image);
    return ImagePtr(image);
}

// The in-memory open as it was: the checked bytes copied into global memory for the stream.
ImagePtr OpenThroughGlobalCopy(const std::wstring& path) {
    std::optional<std::vector<uint8_t>> png = splash::ReadFrameFile(path);
    if (!png || !splash::KeepStillPng(*png)) return {};
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, png->size());
    if (memory == nullptr) return {};
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return {};
    }
    std::memcpy(target, png->data(), png->size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return {};
    }
    Gdiplus::GpImage* image = nullptr;
    GdipLoadImageFromStream(stream, &image);
    stream->Release();
    return ImagePtr(image);
}

struct Way {
    const char* name;
    std::function<ImagePtr(const std::wstring&)> open;
    std::vector<double> times;
};

void Report(const Way& way) {
    std::vector<double> times = way.times;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("  %-34s mean %7.2f ms  median %7.2f ms  min %7.2f ms\n", way.name, sum / times.size(),
                times[times.size() / 2], times.front());
}

// The checks OpenFrameImage makes before decoding (read, chunk walk, bounded inflate), alone.
double TimeChecks(const std::wstring& path) {
    const long long start = splash_bench::Now();
    std::optional<std::vector<uint8_t>> png = splash::ReadFrameFile(path);
    const bool passed = png && splash::KeepStillPng(*png) && splash::PngImageDataFits(*png);
    return passed ? splash_bench::MillisecondsSince(start) : -1;
}

bool CompareOpens(const std::wstring& path, int width, int height) {
    std::vector<Way> ways{{"GdipLoadImageFromFile", OpenFile, {}},
                          {"OpenFrameImage", [](const std::wstring& p) { return splash::OpenFrameImage(p); }, {}},
                          {"former copy into global memory", OpenThroughGlobalCopy, {}}};
    for (int round = 0; round < kRounds; ++round) {
        for (Way& way : ways) {
            const long long start = splash_bench::Now();
            const ImagePtr image = way.open(path);
            const bool decoded = Decoded(image, static_cast<UINT>(width));
            way.times.push_back(splash_bench::MillisecondsSince(start));
            if (!decoded) {
                std::fprintf(stderr, "%s did not open the %dx%d frame: no figure\n", way.name, width, height);
                return false;
            }
        }
    }
    Way checks{"of OpenFrameImage, its checks alone", {}, {}};
    for (int round = 0; round < kRounds; ++round) {
        checks.times.push_back(TimeChecks(path));
        if (checks.times.back() < 0) return false;
    }
    std::printf("%dx%d RGBA frame, %d rounds, the three opens alternating:\n", width, height, kRounds);
    for (const Way& way : ways) Report(way);
    Report(checks);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const win32::GdiPlusSession gdiPlus;
    if (!gdiPlus.Started()) return 1;
    bool ok = true;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            const long long start = splash_bench::Now();
            const bool opened = static_cast<bool>(splash::OpenFrameImage(argv[i]));
            std::printf("%ls: %s in %.1f ms\n", argv[i], opened ? "opened" : "refused",
                        splash_bench::MillisecondsSince(start));
        }
    } else {
        testing_support::TempFolder folder;
        for (const auto& size : {std::pair<int, int>{600, 400}, std::pair<int, int>{3840, 2160}}) {
            const std::wstring path = folder / L"frame.png";
            ok = ok && splash_bench::WriteGradientFrame(path, size.first, size.second, 1) &&
                 CompareOpens(path, size.first, size.second);
        }
    }
    return ok ? 0 : 1;
}
