// Times one splash paint (PNG decode, draw into the off-screen surface, layered update) for
// 600 x 400 frames with per-pixel alpha. Ends with 1 when the frames were not found or did not
// decode: the paints would then time drawing nothing.
#include "GdiPlusHandles.h"
#include "GradientFrame.h"
#include "SplashWindow.h"
#include "testing/TempFolder.h"
#include "win32/GdiPlusSession.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using splash_bench::WriteGradientFrame;

int main() {
    // Later checks expect exactly three frames, and both timed loops divide by kPaints.
    constexpr int kWidth = 600, kHeight = 400, kPaints = 300;
    testing_support::TempFolder folder;
    for (int i = 1; i <= 3; ++i) {
        // The frames are named 1.png to 3.png; a failed write ends the run before any window
        // exists.
        if (!WriteGradientFrame(folder / (std::to_wstring(i) + L".png"), kWidth, kHeight, i)) return 1;
    }

    // GDI+ starts here, outside the block below, so the window and its images are destroyed at the
    // block's end, before GDI+ shuts down.
    const win32::GdiPlusSession gdiPlus;
    bool measured = false;
    {
        SplashWindow splash(folder.Path(), 1000, 60000);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        if (!splash.Create(instance, GetDesktopWindow())) return 1;
        // The lookup runs before HasLayeredUpdate is asked, so the printed answer reflects it.
        splash.LookUpLayeredUpdate();
        std::printf("layered update: %s\n", splash.HasLayeredUpdate() ? "yes (32 bpp)" : "no (plain path)");
        if (splash.FramePaths().size() != 3) {
            std::fprintf(stderr, "the splash found %zu frames of 3: no figure\n", splash.FramePaths().size());
        }

        LARGE_INTEGER frequency, before, after;
        QueryPerformanceFrequency(&frequency);
        std::vector<double> times;
        for (int i = 0; i < kPaints; ++i) {
            QueryPerformanceCounter(&before);
            // RDW_UPDATENOW makes the paint happen inside this call, so the counters bracket the
            // whole paint.
            RedrawWindow(splash.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            QueryPerformanceCounter(&after);
            // Ticks become milliseconds: 25,000 ticks at a frequency of 10,000,000 give 2.5 ms.
            times.push_back(1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                            static_cast<double>(frequency.QuadPart));
        }

        // The decode alone, for comparison: what every paint pays before drawing.
        double decodeSum = 0;
        int decoded = 0;
        // The size check keeps i % 3 in range; with another frame count nothing runs, decoded
        // stays 0 and the run ends with 1.
        for (int i = 0; i < kPaints && splash.FramePaths().size() == 3; ++i) {
            QueryPerformanceCounter(&before);
            UINT width = 0;
            {
                Gdiplus::GpImage* raw = nullptr;
                Gdiplus::DllExports::GdipLoadImageFromFile(splash.FramePaths()[i % 3].c_str(), &raw);
                // The image is released at the end of this block, so the timing includes its
                // disposal.
                const splash::ImagePtr image(raw);
                Gdiplus::DllExports::GdipGetImageWidth(image.get(), &width);
            }
            // Only a decode that reports the expected width of 600 counts; width stays 0 when
            // nothing is reported.
            if (width == static_cast<UINT>(kWidth)) ++decoded;
            QueryPerformanceCounter(&after);
            decodeSum += 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                         static_cast<double>(frequency.QuadPart);
        }
        std::printf("decode alone: mean %.2f ms\n", decodeSum / kPaints);
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (double t : times) sum += t;
        std::printf("paint of a %dx%d RGBA frame over %d paints: mean %.2f ms, median %.2f ms, min %.2f ms, max %.2f ms\n",
                    kWidth, kHeight, kPaints, sum / kPaints, times[kPaints / 2], times.front(), times.back());
        measured = decoded == kPaints;
        if (!measured) std::fprintf(stderr, "%d of %d frames decoded: no figure\n", decoded, kPaints);
    }
    return measured ? 0 : 1;
}
