// libFuzzer target, built natively by scripts/fuzz-pictures.sh: the engine's picture check and,
// for every input it accepts, the decoder behind it, as the picture reader drives them (size
// limits, decode budget, channel layout). Under AddressSanitizer and UndefinedBehaviorSanitizer
// an accepted input that makes the decoder misbehave is a report. At exit it prints how many
// inputs the check accepted and how many of those decoded.
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DecodeBudget.h"
#include "PictureStructure.h"

namespace {

// The reader's own bounds; pictures past the fuzz bound are checked but not decoded, so that
// the run spends its time on many inputs rather than on a few large pictures.
constexpr int kMaxDimension = 16384;
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
constexpr long long kMaxFuzzPixels = 1LL << 20;

unsigned long long g_inputs = 0;
unsigned long long g_accepted = 0;
unsigned long long g_decoded = 0;

void PrintCounts() {
    std::fprintf(stderr, "picture_fuzz: %llu inputs, %llu accepted by the check, %llu of them decoded\n", g_inputs,
                 g_accepted, g_decoded);
}

struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

struct StbFree {
    void operator()(stbi_uc* data) const { stbi_image_free(data); }
};

// The decoder reads through callbacks, as in the engine, from the input's bytes.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t next = 0;
};

int ReadBytes(void* user, char* out, int count) {
    auto* in = static_cast<Input*>(user);
    const size_t n = std::min(in->size - in->next, static_cast<size_t>(count));
    std::memcpy(out, in->data + in->next, n);
    in->next += n;
    return static_cast<int>(n);
}
void SkipBytes(void* user, int count) {
    auto* in = static_cast<Input*>(user);
    const long long to = static_cast<long long>(in->next) + count;
    in->next = to < 0 ? 0 : std::min(in->size, static_cast<size_t>(to));
}
int AtEnd(void* user) {
    const auto* in = static_cast<const Input*>(user);
    return in->next >= in->size;
}
constexpr stbi_io_callbacks kCallbacks{ReadBytes, SkipBytes, AtEnd};

bool Accepted(const uint8_t* data, size_t size) {
    if (size == 0) return false;
    const std::unique_ptr<FILE, FileClose> file{fmemopen(const_cast<uint8_t*>(data), size, "rb")};
    return file && slidekernel::PictureIsWhole(file.get(), static_cast<long long>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_inputs++ == 0) std::atexit(PrintCounts);
    if (size > (1u << 20) || !Accepted(data, size)) return 0;
    ++g_accepted;
    int width = 0;
    int height = 0;
    int channels = 0;
    Input header{data, size};
    if (!stbi_info_from_callbacks(&kCallbacks, &header, &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > kMaxDimension || height > kMaxDimension ||
        static_cast<long long>(width) * height > kMaxPicturePixels ||
        static_cast<long long>(width) * height > kMaxFuzzPixels) {
        return 0;
    }
    const bool png = size >= 4 && data[0] == 0x89 && data[1] == 'P';
    const int layout = channels <= 2 ? 2 : channels == 3 && !png ? 3 : 4;
    const slidekernel::DecodeBudget budget(8 * static_cast<size_t>(width) * static_cast<size_t>(height) * 4 +
                                           slidekernel::kDefaultDecodeBudget);
    Input picture{data, size};
    const std::unique_ptr<stbi_uc, StbFree> pixels{
        stbi_load_from_callbacks(&kCallbacks, &picture, &width, &height, &channels, layout)};
    if (pixels) ++g_decoded;
    return 0;
}
