// Times one computed shadow redraw for a 600 x 400 owner with rounded corners and the shipped
// shadow values, beside a straightforward picture that stamps the kernel at every outline pixel.
// Run by hand inside a Wine session: wine64 <build>/bench/clearvo_shadow_bench.exe
// Ends with 1 when the shadow drew nothing or the two pictures differ: their times would then
// compare work that was not done.
#include "SoftShadow.h"
#include "WndShadow.h"
#include "win32/WindowOwners.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The owner's size in pixels, and how many times each measurement repeats its work.
constexpr int kWidth = 600, kHeight = 400, kRuns = 200;
// The shipped settings in the order this file reads them: size 6, sharpness 10, darkness 20, x and
// y offsets of 1, then the colour.
constexpr softshadow::Params kShipped{6, 10, 20, 1, 1, 0x26003B76};

// Runs the work kRuns times and returns the median duration in milliseconds. nth_element moves the
// middle value (index 100 of 200) into place without a full sort, so a few slow runs do not move
// the figure.
double MedianMilliseconds(const std::function<void()>& work) {
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QueryPerformanceCounter(&before);
        work();
        QueryPerformanceCounter(&after);
        times.push_back(1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

// The plain way: the same outline, but the kernel stamped at every pixel inside it, then the
// solid part and the cut-out.
void StampEverywhere(uint32_t* pixels, const std::vector<softshadow::Span>& owner, const softshadow::Params& p) {
    // The picture is the owner grown by size on each side: 600 x 400 with size 6 gives 612 x 412.
    const int s = p.size, sw = kWidth + 2 * s, sh = kHeight + 2 * s;
    const int rows = std::max(kHeight, sh);
    // Adds one empty span (start kWidth, end 0) before and after the rows, so erosion can read r -
    // 1 and r + 1 at the ends without a bounds check.
    std::vector<softshadow::Span> outline(static_cast<size_t>(rows) + 2, softshadow::Span{kWidth, 0});
    for (int y = 0; y < kHeight; ++y) {
        // Owner row y lands at outline row y + 1 + s: 1 for the leading empty span and s for the
        // top margin. It is also shifted right by s.
        if (!owner[y].Empty()) outline[y + 1 + std::max(s, 0)] = {owner[y].start + s, owner[y].end + s};
    }
    // Each pass shrinks the outline by one pixel on every side. A row keeps only the overlap with
    // its two neighbours, narrowed by one at each end; a row whose start passes its end becomes
    // empty.
    for (int pass = softshadow::ErosionPasses(p); pass > 0; --pass) {
        std::vector<softshadow::Span> next(outline.size(), softshadow::Span{kWidth, 0});
        for (size_t r = 1; r + 1 < outline.size(); ++r) {
            next[r].start = std::max({outline[r - 1].start, outline[r].start, outline[r + 1].start}) + 1;
            next[r].end = std::min({outline[r - 1].end, outline[r].end, outline[r + 1].end}) - 1;
        }
        outline.swap(next);
    }
    const int k = softshadow::KernelRadius(p), side = 2 * k + 1;
    const std::vector<uint32_t> kernel = softshadow::BuildKernel(p);
    // Rows are stored bottom-up, so picture row y lives at memory row sh - 1 - y.
    auto row = [&](int y) { return pixels + static_cast<size_t>(sh - 1 - y) * sw; };
    // The outline index of picture row 0, which is 1 past the leading empty span when size is not
    // negative.
    const int base = 1 + std::max(-s, 0);
    // Only rows at least k from the top and bottom are stamped, so every kernel row stays inside
    // the picture. Columns are not clamped, so the eroded outline has to lie k or more pixels from
    // each side.
    for (int i = k; i < sh - k; ++i) {
        for (int x = outline[i + base].start; x < outline[i + base].end; ++x) {
            for (int dy = -k; dy <= k; ++dy) {
                uint32_t* out = row(i + dy) + x - k;
                // Takes the maximum rather than the sum, so overlapping stamps keep the strongest
                // value whatever their order. This lets the result equal a picture stamped only
                // along the edge.
                for (int dx = 0; dx < side; ++dx) out[dx] = std::max(out[dx], kernel[(dy + k) * side + dx]);
            }
        }
    }
    // After stamping, the eroded outline is filled with the premultiplied solid colour, clipped to
    // the picture width.
    const uint32_t solid = softshadow::Premultiply(p.color, p.darkness);
    for (int i = 0; i < sh; ++i) {
        const softshadow::Span& span = outline[i + base];
        for (int x = std::max(span.start, 0); x < std::min(span.end, sw); ++x) row(i)[x] = solid;
        // The owner row that lies over picture row i once the margin and the vertical offset are
        // undone. The pixels under that row, shifted left by xOffset, are cut to transparent.
        const int r = i - s + p.yOffset;
        if (r < 0 || r >= kHeight) continue;
        for (int x = std::max(owner[r].start + s - p.xOffset, 0); x < std::min(owner[r].end + s - p.xOffset, sw); ++x) {
            row(i)[x] = 0;
        }
    }
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CWndShadow::RegisterShadowClass(instance);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ShadowBenchOwner";
    RegisterClassExW(&windowClass);
    win32::WindowHandle ownerWindow(CreateWindowExW(0, L"ShadowBenchOwner", L"owner", WS_POPUP, 100, 100, kWidth,
                                                    kHeight, nullptr, nullptr, instance, nullptr));
    const HWND owner = ownerWindow.get();
    if (owner == nullptr) return 1;
    // The region is one pixel wider and taller because CreateRoundRectRgn leaves out the right and
    // bottom edges; the corners are 4 pixels across. SetWindowRgn takes ownership of the region.
    SetWindowRgn(owner, CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, 4, 4), FALSE);
    ShowWindow(owner, SW_SHOWNA);

    double redraw = 0;
    {
        CWndShadow shadow;
        shadow.SetShadowSize(kShipped.size);
        shadow.SetShadowSharpness(static_cast<unsigned>(kShipped.sharpness));
        shadow.SetShadowDarkness(static_cast<unsigned>(kShipped.darkness));
        shadow.SetShadowPosition(kShipped.xOffset, kShipped.yOffset);
        shadow.SetShadowColor(kShipped.color);
        shadow.AttachShadow(owner);
        // Stops before timing when attaching gave no popup window, so no figure is taken for
        // redraws that have nothing to draw.
        if (!IsWindow(shadow.Popup())) return 1;
        // Times the shadow's full redraw path, including updating its popup, not only the picture.
        redraw = MedianMilliseconds([&] { shadow.RedrawShadow(owner); });
        ownerWindow.reset();  // the owner goes before its shadow
    }

    HRGN region = CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, 4, 4);
    // Sized for 612 x 412: the 12 is the shipped size of 6 on each side, written out by hand.
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth + 12) * (kHeight + 12));
    const double picture = MedianMilliseconds([&] {
        std::fill(pixels.begin(), pixels.end(), 0u);
        softshadow::Paint(pixels.data(), softshadow::OwnerSpans(region, kWidth, kHeight), kWidth, kHeight, kShipped);
    });
    // Copies the fast picture before the same buffer is reused for the reference picture.
    const std::vector<uint32_t> fast = pixels;
    const double reference = MedianMilliseconds([&] {
        std::fill(pixels.begin(), pixels.end(), 0u);
        StampEverywhere(pixels.data(), softshadow::OwnerSpans(region, kWidth, kHeight), kShipped);
    });
    DeleteObject(region);

    std::printf("RedrawShadow, 600 x 400 rounded owner, shipped values: median %.3f ms over %d redraws\n", redraw, kRuns);
    std::printf("  picture only (edge stamping):      median %.3f ms\n", picture);
    std::printf("  picture only (stamp every pixel):  median %.3f ms (%s picture)\n", reference,
                fast == pixels ? "same" : "DIFFERENT");
    std::fflush(stdout);
    // Two empty pictures would compare equal, so an all-zero picture fails on its own.
    if (std::all_of(fast.begin(), fast.end(), [](uint32_t pixel) { return pixel == 0; })) {
        std::fprintf(stderr, "the shadow picture is empty: no figure\n");
        return 1;
    }
    // Exits with 1 when the two pictures differ, even though both times are printed.
    return fast == pixels ? 0 : 1;
}
