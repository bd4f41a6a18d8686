// Times the structure check that every picture passes before it is decoded, over a JPEG of
// noise (whose coded data the check walks byte by byte), a PNG and a BMP of 3000 x 3000 pixels
// unless another side is given as the first argument. Prints, for each, the file's size and
// the least time of five checks with the rate in MB/s. Ends with 1 when a picture is refused.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>  // compiled by the shared test support library

#include "FileAccess.h"
#include "PictureStructure.h"
#include "testing/TempFolder.h"

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Noise compresses badly: the JPEG's coded data are most of its bytes.
std::vector<unsigned char> Noise(int side) {
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 3);
    unsigned state = 40;
    for (unsigned char& value : pixels) {
        state = state * 1103515245u + 12345u;
        value = static_cast<unsigned char>(state >> 24);
    }
    return pixels;
}

// The least of five checks of the file, in seconds; negative when the check refused it.
double LeastCheckSeconds(const std::wstring& path) {
    double least = 1e9;
    for (int i = 0; i < 5; ++i) {
        const slidekernel::UniqueFile file(_wfopen(path.c_str(), L"rb"));
        if (!file || _fseeki64(file.get(), 0, SEEK_END) != 0) return -1;
        const long long size = _ftelli64(file.get());
        const auto start = std::chrono::steady_clock::now();
        if (!slidekernel::PictureIsWhole(file.get(), size)) return -1;
        least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (side <= 0) return 1;
    const std::vector<unsigned char> pixels = Noise(side);
    const testing_support::TempFolder folder;
    struct Kind {
        const wchar_t* name;
        std::string bytes;
    };
    std::vector<Kind> kinds = {{L"picture.jpg", {}}, {L"picture.png", {}}, {L"picture.bmp", {}}};
    stbi_write_jpg_to_func(Append, &kinds[0].bytes, side, side, 3, pixels.data(), 95);
    stbi_write_png_to_func(Append, &kinds[1].bytes, side, side, 3, pixels.data(), side * 3);
    stbi_write_bmp_to_func(Append, &kinds[2].bytes, side, side, 3, pixels.data());
    int status = 0;
    for (const Kind& kind : kinds) {
        const std::wstring path = folder / kind.name;
        if (!testing_support::WriteFileBytes(path, kind.bytes)) return 1;
        const double seconds = LeastCheckSeconds(path);
        if (seconds < 0) status = 1;
        std::printf("%ls: %zu bytes, checked in %.4f s, %.0f MB/s\n", kind.name, kind.bytes.size(), seconds,
                    static_cast<double>(kind.bytes.size()) / 1e6 / seconds);
    }
    return status;
}
