#include "PictureReader.h"

#include <stb_image.h>

#include "DecodeBudget.h"
#include "FileAccess.h"
#include "PictureStructure.h"

namespace slidekernel {
namespace {

constexpr long long kMaxPictureFile = 256LL << 20;
constexpr int kMaxDimension = 16384;

struct StbFree {
    void operator()(stbi_uc* data) const { stbi_image_free(data); }
};

// stb_image reads straight from the file, so the compressed bytes are never held whole. It
// makes up zero bytes for what it asks for past the end; such a read marks the picture as cut.
struct PictureFile {
    UniqueFile file;
    long long size = 0;
    bool readPastEnd = false;
};

int ReadBytes(void* user, char* data, int size) {
    auto* picture = static_cast<PictureFile*>(user);
    const size_t read = std::fread(data, 1, static_cast<size_t>(size), picture->file.get());
    if (read == 0 && size > 0) picture->readPastEnd = true;
    return static_cast<int>(read);
}
void SkipBytes(void* user, int count) { _fseeki64(static_cast<PictureFile*>(user)->file.get(), count, SEEK_CUR); }
int AtEnd(void* user) {
    FILE* file = static_cast<PictureFile*>(user)->file.get();
    return std::feof(file) != 0 || std::ferror(file) != 0;
}
constexpr stbi_io_callbacks kFileCallbacks{ReadBytes, SkipBytes, AtEnd};

// The opened file when its size is within bounds and its structure whole; empty otherwise.
// The decoder reads the file again after the check, so no other program may write it while
// it is open: the bytes decoded are the bytes checked.
bool OpenPictureFile(const std::string& utf8Path, PictureFile& picture) {
    picture.file = OpenFile(utf8Path, L"rb", _SH_DENYWR);
    FILE* file = picture.file.get();
    if (!file || _fseeki64(file, 0, SEEK_END) != 0) return false;
    picture.size = _ftelli64(file);
    return picture.size > 0 && picture.size <= kMaxPictureFile && PictureIsWhole(file, picture.size) &&
           _fseeki64(file, 0, SEEK_SET) == 0;
}

// What the decoder may hold at once: a small multiple of the picture's own pixels at four
// bytes each (it keeps the compressed data, the unpacked rows and the result side by side),
// plus room for its tables.
size_t DecodeBudgetFor(int width, int height) {
    return 8 * static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + kDefaultDecodeBudget;
}

const char* CodecName(FILE* file) {
    unsigned char signature[4] = {};
    const size_t read = std::fread(signature, 1, sizeof signature, file);
    if (read == 4 && signature[0] == 0x89 && signature[1] == 'P' && signature[2] == 'N' && signature[3] == 'G') {
        return "png";
    }
    if (read >= 2 && signature[0] == 'B' && signature[1] == 'M') return "bmp";
    return "mjpeg";
}

}  // namespace

std::unique_ptr<PictureReader> PictureReader::Open(const std::string& utf8Path) {
    PictureFile picture;
    if (!OpenPictureFile(utf8Path, picture)) return nullptr;
    const char* codec = CodecName(picture.file.get());
    if (_fseeki64(picture.file.get(), 0, SEEK_SET) != 0) return nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_callbacks(&kFileCallbacks, &picture, &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        static_cast<long long>(width) * height > kMaxPicturePixels) {
        return nullptr;
    }
    std::unique_ptr<PictureReader> reader{new PictureReader(utf8Path)};
    reader->channels_ = channels;
    MediaInfo& info = reader->info_;
    info.hasVideo = true;
    info.videoCodec = codec;
    info.width = width;
    info.height = height;
    info.aspect = static_cast<double>(width) / height;
    return reader;
}

void PictureReader::SetDrawSize(int width, int height) {
    drawWidth_ = width;
    drawHeight_ = height;
}

bool PictureReader::FrameAt(double, BgraImage& frame) {
    if (!decoded_ && !failed_) {
        failed_ = !Decode();
        decoded_ = !failed_;
    }
    if (failed_) return false;
    frame = picture_;
    return true;
}

bool PictureReader::Decode() {
    PictureFile picture;
    if (!OpenPictureFile(path_, picture)) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Grey pictures stay two bytes a pixel (grey, alpha), JPEG and BMP colour pictures
    // without alpha three, rather than four. stb_image reports the file's own channels, which
    // a PNG transparency chunk does not count, so the layout is asked for rather than taken
    // from what it reports, and a PNG in colour always gets its alpha.
    const bool png = info_.videoCodec == "png";
    const int layout = channels_ <= 2 ? 2 : channels_ == 3 && !png ? 3 : 4;
    const DecodeBudget budget(DecodeBudgetFor(info_.width, info_.height));
    const std::unique_ptr<stbi_uc, StbFree> data{
        stbi_load_from_callbacks(&kFileCallbacks, &picture, &width, &height, &channels, layout)};
    if (!data || picture.readPastEnd || width != info_.width || height != info_.height) return false;
    int keptWidth = width;
    int keptHeight = height;
    if (drawWidth_ > 0 && drawHeight_ > 0 &&
        static_cast<long long>(drawWidth_) * drawHeight_ < static_cast<long long>(width) * height) {
        keptWidth = drawWidth_;
        keptHeight = drawHeight_;
    }
    // Nearest sample, as drawing takes it; at the picture's own size every pixel is its own.
    picture_ = BgraImage(keptWidth, keptHeight);
    for (int y = 0; y < keptHeight; ++y) {
        const long long sy = (2LL * y + 1) * height / (2LL * keptHeight);
        for (int x = 0; x < keptWidth; ++x) {
            const long long sx = (2LL * x + 1) * width / (2LL * keptWidth);
            const stbi_uc* from = data.get() + (sy * width + sx) * layout;
            uint8_t* to = picture_.At(x, y);
            const bool grey = layout == 2;
            to[0] = grey ? from[0] : from[2];
            to[1] = grey ? from[0] : from[1];
            to[2] = from[0];
            to[3] = grey ? from[1] : layout == 4 ? from[3] : 255;
        }
    }
    return true;
}

}  // namespace slidekernel
