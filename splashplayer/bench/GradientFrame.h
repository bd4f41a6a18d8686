#pragma once
// Frames for the benchmarks: pictures that are not trivially small once compressed.
#include <string>

namespace splash_bench {

// Writes a width x height RGBA PNG with a colour gradient and a soft alpha edge; `seed` shifts
// the colours. True on success.
bool WriteGradientFrame(const std::wstring& path, int width, int height, int seed);

// Milliseconds since an earlier QueryPerformanceCounter reading.
double MillisecondsSince(long long start);

// The current QueryPerformanceCounter reading.
long long Now();

}  // namespace splash_bench
