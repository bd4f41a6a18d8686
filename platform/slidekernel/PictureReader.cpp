#include "PictureReader.h"

#include <stb_image.h>

#include "FileAccess.h"

namespace slidekernel {
namespace {

constexpr size_t kMaxPictureFile = 256u << 20;
constexpr int kMaxDimension = 16384;

struct StbFree {
    void operator()(stbi_uc* data) const { stbi_image_free(data); }
};

const char* CodecName(const std::string& bytes) {
    if (bytes.compare(0, 4, "\x89PNG") == 0) return "png";
    if (bytes.compare(0, 2, "BM") == 0) return "bmp";
    return "mjpeg";
}

}  // namespace

std::unique_ptr<PictureReader> PictureReader::Open(const std::string& utf8Path) {
    std::string bytes;
    if (!ReadWholeFile(utf8Path, kMaxPictureFile, bytes) || bytes.empty()) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        return nullptr;
    }
    std::unique_ptr<stbi_uc, StbFree> rgba{
        stbi_load_from_memory(data, length, &width, &height, &channels, 4)};
    if (!rgba) return nullptr;

    std::unique_ptr<PictureReader> reader{new PictureReader()};
    reader->picture_ = BgraImage(width, height);
    const stbi_uc* from = rgba.get();
    uint8_t* to = reader->picture_.pixels.data();
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, from += 4, to += 4) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = from[3];
    }
    MediaInfo& info = reader->info_;
    info.hasVideo = true;
    info.videoCodec = CodecName(bytes);
    info.width = width;
    info.height = height;
    info.aspect = static_cast<double>(width) / height;
    return reader;
}

bool PictureReader::FrameAt(double, BgraImage& frame) {
    frame = picture_;
    return true;
}

}  // namespace slidekernel
