// Times the indexing of a clip of many small frames against a plain read of the same file:
// indexing reads the file in blocks, so 200,000 frame headers (unless given as the first
// argument) should cost a small multiple of the read, not a system call or more each. Prints
// both times (the least of three tries, each on another copy so that every open indexes) and
// their ratio. Ends with 1 when a clip does not open with all its frames.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MediaFixtures.h"
#include "Y4mReader.h"
#include "testing/TempFolder.h"

namespace {

template <typename Work>
double LeastSeconds(Work work) {
    double least = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200000;
    const testing_support::TempFolder folder;
    const std::string bytes = slidekernel_test::TinyFrames(static_cast<size_t>(frames));
    std::vector<std::wstring> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(folder / (L"clip" + std::to_wstring(i) + L".y4m"));
        if (!testing_support::WriteFileBytes(copies.back(), bytes)) return 1;
    }
    bool whole = true;
    const double plainRead = LeastSeconds([&](int i) {
        FILE* file = _wfopen(copies[static_cast<size_t>(i)].c_str(), L"rb");
        if (file == nullptr) return;
        std::vector<char> block(1 << 16);
        while (std::fread(block.data(), 1, block.size(), file) > 0) {
        }
        std::fclose(file);
    });
    const double indexing = LeastSeconds([&](int i) {
        const auto reader = slidekernel::Y4mReader::Open(slidekernel_test::Utf8(copies[static_cast<size_t>(i)]));
        whole = whole && reader && reader->FrameCount() == frames;
    });
    std::printf("%d frames, %zu bytes: plain read %.4f s, indexing %.4f s, ratio %.1f\n", frames, bytes.size(),
                plainRead, indexing, indexing / plainRead);
    return whole ? 0 : 1;
}
