#include "Y4mReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "YuvColour.h"

namespace slidekernel {
namespace {

constexpr size_t kMaxLine = 1024;   // header and FRAME lines are short; refuse anything longer
constexpr int kMaxDimension = 16384;

// Reads one line up to '\n' (not kept); false at end of file or on an overlong line.
bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) return false;
        if (c == '\n') return true;
        if (line.size() >= kMaxLine) return false;
        line.push_back(static_cast<char>(c));
    }
}

bool ParseRatio(const std::string& text, int& num, int& den) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + colon) return false;
    const long d = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || n < 0 || d < 0 || n > INT32_MAX || d > INT32_MAX) return false;
    num = static_cast<int>(n);
    den = static_cast<int>(d);
    return true;
}

}  // namespace

std::unique_ptr<Y4mReader> Y4mReader::Open(const std::string& utf8Path) {
    UniqueFile file = OpenFile(utf8Path, L"rb");
    if (!file) return nullptr;
    std::unique_ptr<Y4mReader> reader{new Y4mReader(std::move(file))};
    std::string header;
    if (!ReadLine(reader->file_.get(), header) || !reader->ParseHeader(header)) return nullptr;
    reader->dataStart_ = _ftelli64(reader->file_.get());
    if (!reader->IndexFrames()) return nullptr;
    return reader;
}

bool Y4mReader::ParseHeader(const std::string& header) {
    std::istringstream tokens(header);
    std::string token;
    if (!(tokens >> token) || token != "YUV4MPEG2") return false;
    std::string colourSpace = "420jpeg";
    while (tokens >> token) {
        const std::string value = token.substr(1);
        switch (token[0]) {
            case 'W': width_ = std::atoi(value.c_str()); break;
            case 'H': height_ = std::atoi(value.c_str()); break;
            case 'F':
                if (!ParseRatio(value, rateNum_, rateDen_)) return false;
                break;
            case 'A':
                if (!ParseRatio(value, aspectNum_, aspectDen_)) return false;
                break;
            case 'C': colourSpace = value; break;
            default: break;  // interlacing and extensions do not change the samples
        }
    }
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxDimension || height_ > kMaxDimension) return false;
    if (rateNum_ <= 0 || rateDen_ <= 0) return false;
    if (colourSpace == "420jpeg" || colourSpace == "420paldv" || colourSpace == "420mpeg2" ||
        colourSpace == "420") {
        chromaShiftX_ = chromaShiftY_ = 1;
    } else if (colourSpace == "422") {
        chromaShiftX_ = 1;
        chromaShiftY_ = 0;
    } else if (colourSpace == "444") {
        chromaShiftX_ = chromaShiftY_ = 0;
    } else if (colourSpace == "mono") {
        mono_ = true;
    } else {
        return false;  // high bit depths and alpha planes are not read
    }
    const size_t luma = static_cast<size_t>(width_) * height_;
    const size_t chromaW = (static_cast<size_t>(width_) + (1u << chromaShiftX_) - 1) >> chromaShiftX_;
    const size_t chromaH = (static_cast<size_t>(height_) + (1u << chromaShiftY_) - 1) >> chromaShiftY_;
    frameBytes_ = mono_ ? luma : luma + 2 * chromaW * chromaH;
    return true;
}

bool Y4mReader::IndexFrames() {
    FILE* file = file_.get();
    if (_fseeki64(file, 0, SEEK_END) != 0) return false;
    const long long size = _ftelli64(file);
    if (_fseeki64(file, dataStart_, SEEK_SET) != 0) return false;
    std::string line;
    while (ReadLine(file, line)) {
        if (line.compare(0, 5, "FRAME") != 0) break;
        const long long offset = _ftelli64(file);
        if (offset + static_cast<long long>(frameBytes_) > size) break;  // a cut-off last frame
        frameOffsets_.push_back(offset);
        if (_fseeki64(file, offset + static_cast<long long>(frameBytes_), SEEK_SET) != 0) break;
    }
    if (frameOffsets_.empty()) return false;

    info_.hasVideo = true;
    info_.videoCodec = "rawvideo";
    info_.width = width_;
    info_.height = height_;
    info_.frameRate = static_cast<double>(rateNum_) / rateDen_;
    const double sampleAspect =
        aspectNum_ > 0 && aspectDen_ > 0 ? static_cast<double>(aspectNum_) / aspectDen_ : 1.0;
    info_.aspect = sampleAspect * width_ / height_;
    const double bitrate = static_cast<double>(frameBytes_) * 8 * info_.frameRate;
    info_.videoBitrate = bitrate > INT32_MAX ? INT32_MAX : static_cast<int>(bitrate);
    info_.durationMs = static_cast<int64_t>(
        std::llround(static_cast<double>(frameOffsets_.size()) * 1000.0 * rateDen_ / rateNum_));
    return true;
}

bool Y4mReader::ReadFrame(int index, BgraImage& frame) {
    if (index < 0 || index >= FrameCount()) return false;
    if (index != cachedIndex_) {
        samples_.resize(frameBytes_);
        if (_fseeki64(file_.get(), frameOffsets_[static_cast<size_t>(index)], SEEK_SET) != 0 ||
            std::fread(samples_.data(), 1, frameBytes_, file_.get()) != frameBytes_) {
            return false;
        }
        cached_ = BgraImage(width_, height_);
        ToBgra(cached_);
        cachedIndex_ = index;
    }
    frame = cached_;
    return true;
}

bool Y4mReader::FrameAt(double timeMs, BgraImage& frame) {
    // The small bias keeps a time computed as exactly a frame's start on that frame.
    const double position = timeMs * rateNum_ / (1000.0 * rateDen_) + 1e-6;
    long long index = position <= 0 ? 0 : static_cast<long long>(std::floor(position));
    if (index >= FrameCount()) index = FrameCount() - 1;
    return ReadFrame(static_cast<int>(index), frame);
}

void Y4mReader::ToBgra(BgraImage& frame) const {
    const uint8_t* luma = samples_.data();
    const size_t chromaW = (static_cast<size_t>(width_) + (1u << chromaShiftX_) - 1) >> chromaShiftX_;
    const size_t chromaH = (static_cast<size_t>(height_) + (1u << chromaShiftY_) - 1) >> chromaShiftY_;
    const uint8_t* planeU = luma + static_cast<size_t>(width_) * height_;
    const uint8_t* planeV = planeU + chromaW * chromaH;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int lumaSample = luma[static_cast<size_t>(y) * width_ + x];
            int u = 128;
            int v = 128;
            if (!mono_) {
                const size_t at = (static_cast<size_t>(y) >> chromaShiftY_) * chromaW +
                                  (static_cast<size_t>(x) >> chromaShiftX_);
                u = planeU[at];
                v = planeV[at];
            }
            uint8_t* pixel = frame.At(x, y);
            RgbFromYuv(lumaSample, u, v, pixel[2], pixel[1], pixel[0]);
            pixel[3] = 255;
        }
    }
}

}  // namespace slidekernel
