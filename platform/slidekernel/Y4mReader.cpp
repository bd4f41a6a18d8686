#include "Y4mReader.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "VideoLimits.h"
#include "Y4mIndexCache.h"
#include "YuvColour.h"

namespace slidekernel {
namespace {

constexpr size_t kMaxFrames = 1u << 22;  // over 38 hours at 30 frames a second

// Reads one line up to '\n' (not kept); false at end of file or on an overlong line.
bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) return false;
        if (c == '\n') return true;
        if (line.size() >= kMaxY4mLine) return false;
        line.push_back(static_cast<char>(c));
    }
}

// A whole decimal number of 32 bits; false for anything else (a sign, a fraction, a number
// past 2^31-1), so that a value is never taken cut or clamped.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

bool ParseRatio(const std::string& text, int& num, int& den) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    int n = 0;
    int d = 0;
    if (!ParseInt(text.substr(0, colon), n) || !ParseInt(text.substr(colon + 1), d) || n < 0 || d < 0) return false;
    num = n;
    den = d;
    return true;
}

// A clip's rate must be one the engine can keep, given as a ratio of positive whole numbers.
bool SaneFrameRate(int num, int den) {
    return num > 0 && den > 0 && KeepableFrameRate(static_cast<double>(num) / den);
}

std::atomic<unsigned long long> g_filesIndexed{0};

}  // namespace

unsigned long long Y4mReader::FilesIndexed() { return g_filesIndexed; }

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
            case 'W':
                if (!ParseInt(value, width_)) return false;
                break;
            case 'H':
                if (!ParseInt(value, height_)) return false;
                break;
            case 'F':
                if (!ParseRatio(value, rateNum_, rateDen_)) return false;
                break;
            case 'A':
                if (!ParseRatio(value, aspectNum_, aspectDen_)) return false;
                break;
            case 'C': colourSpace = value; break;
            case 'I':
                if (value.size() == 1 && std::strchr("ptbm", value[0]) != nullptr) info_.shape.fieldOrder = value[0];
                break;
            case 'X':
                // Given more than once, the last one counts, as for every other parameter.
                if (value == "COLORRANGE=FULL") fullRange_ = true;
                if (value == "COLORRANGE=LIMITED") fullRange_ = false;
                break;
            default: break;
        }
    }
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxFrameSide || height_ > kMaxFrameSide) return false;
    if (!SaneFrameRate(rateNum_, rateDen_)) return false;
    if (!ParseColourSpace(colourSpace)) return false;
    const size_t luma = static_cast<size_t>(width_) * height_;
    const size_t chromaW = (static_cast<size_t>(width_) + (1u << chromaShiftX_) - 1) >> chromaShiftX_;
    const size_t chromaH = (static_cast<size_t>(height_) + (1u << chromaShiftY_) - 1) >> chromaShiftY_;
    frameBytes_ = (mono_ ? luma : luma + 2 * chromaW * chromaH) * (sampleShift_ > 0 ? 2 : 1);
    return true;
}

// "420jpeg", "420paldv", "420mpeg2", "420", "422", "444" and "mono" are 8-bit; "420p10",
// "422p12", "444p16", "mono10", "mono16" and their kin carry 9 to 16 bits. Alpha planes are
// not read.
bool Y4mReader::ParseColourSpace(const std::string& colourSpace) {
    std::string depth;
    if (colourSpace.compare(0, 4, "mono") == 0) {
        mono_ = true;
        depth = colourSpace.substr(4);
    } else {
        const std::string layout = colourSpace.substr(0, 3);
        std::string rest = colourSpace.substr(layout.size());
        if (layout == "420") {
            chromaShiftX_ = chromaShiftY_ = 1;
            if (rest == "jpeg" || rest == "paldv" || rest == "mpeg2") rest.clear();
        } else if (layout == "422") {
            chromaShiftX_ = 1;
            chromaShiftY_ = 0;
        } else if (layout == "444") {
            chromaShiftX_ = chromaShiftY_ = 0;
        } else {
            return false;
        }
        if (!rest.empty() && rest[0] != 'p') return false;
        depth = rest.empty() ? rest : rest.substr(1);
        if (!rest.empty() && depth.empty()) return false;
    }
    if (depth.empty()) return true;
    if (depth.size() > 2 || depth.find_first_not_of("0123456789") != std::string::npos) return false;
    const int bits = std::atoi(depth.c_str());
    if (bits < 8 || bits > 16) return false;
    sampleShift_ = bits - 8;
    return true;
}

bool Y4mReader::IndexFrames() {
    FILE* file = file_.get();
    const std::optional<FileVersion> version = VersionOf(file);
    const Y4mIndexKey key{version.value_or(FileVersion{}), dataStart_, frameBytes_};
    frames_ = version ? FindY4mIndex(key) : nullptr;
    if (!frames_ && !IndexFile(file)) return false;

    info_.hasVideo = true;
    info_.videoCodec = "rawvideo";
    info_.width = width_;
    info_.height = height_;
    info_.frameRate = static_cast<double>(rateNum_) / rateDen_;
    const double sampleAspect =
        aspectNum_ > 0 && aspectDen_ > 0 ? static_cast<double>(aspectNum_) / aspectDen_ : 1.0;
    info_.aspect = sampleAspect * width_ / height_;
    if (aspectNum_ > 0 && aspectDen_ > 0) {
        info_.shape.aspectNum = aspectNum_;
        info_.shape.aspectDen = aspectDen_;
    }
    const double bitrate = static_cast<double>(frameBytes_) * 8 * info_.frameRate;
    info_.videoBitrate = bitrate > INT32_MAX ? INT32_MAX : static_cast<int>(bitrate);
    info_.durationMs = static_cast<int64_t>(
        std::llround(static_cast<double>(frames_->Count()) * 1000.0 * rateDen_ / rateNum_));
    return true;
}

// Reads every frame header of the file as it is now and keeps the index for later opens.
bool Y4mReader::IndexFile(FILE* file) {
    if (_fseeki64(file, 0, SEEK_END) != 0) return false;
    const long long size = _ftelli64(file);
    const std::optional<FileVersion> version = VersionOf(file);
    ++g_filesIndexed;
    auto index = std::make_shared<Y4mFrameIndex>();
    if (!IndexY4mFrames(file, dataStart_, size, frameBytes_, kMaxFrames, *index)) return false;
    frames_ = index;
    if (version) KeepY4mIndex(Y4mIndexKey{*version, dataStart_, frameBytes_}, std::move(index));
    return true;
}

// Whether frame `index`'s header line stands where the index puts it, read up to the frame's
// samples, which the file is then positioned at. The index is kept for a file of the same
// length and write time, which a program can rewrite in place and date back.
bool Y4mReader::HeaderInPlace(int index) {
    const size_t at = static_cast<size_t>(index);
    const long long samples = frames_->At(at);
    const long long header = at == 0 ? dataStart_ : frames_->At(at - 1) + static_cast<long long>(frameBytes_);
    const long long lineLength = samples - 1 - header;
    if (lineLength < 5 || lineLength > static_cast<long long>(kMaxY4mLine)) return false;
    char line[kMaxY4mLine + 1];
    const size_t length = static_cast<size_t>(lineLength);
    return _fseeki64(file_.get(), header, SEEK_SET) == 0 && std::fread(line, 1, length + 1, file_.get()) == length + 1 &&
           line[length] == '\n' && std::memchr(line, '\n', length) == nullptr && IsY4mFrameHeader(line, length);
}

bool Y4mReader::ReadFrame(int index, BgraImage& frame) {
    if (index < 0 || index >= FrameCount()) return false;
    if (index != cachedIndex_) {
        if (!HeaderInPlace(index)) {
            // Indexed anew once; a file that keeps changing under the read fails it.
            if (indexedAgain_) return false;
            indexedAgain_ = true;
            cachedIndex_ = -1;
            if (!IndexFile(file_.get()) || index >= FrameCount() || !HeaderInPlace(index)) return false;
        }
        samples_.resize(frameBytes_);
        if (std::fread(samples_.data(), 1, frameBytes_, file_.get()) != frameBytes_) return false;
        ReduceToEightBits();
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

void Y4mReader::ReduceToEightBits() {
    if (sampleShift_ == 0) return;
    // Little-endian 16-bit samples, rounded to the nearest 8-bit level; each lands at or
    // before where it was read, so the reduction works in place.
    const size_t count = frameBytes_ / 2;
    const unsigned half = 1u << (sampleShift_ - 1);
    for (size_t i = 0; i < count; ++i) {
        const unsigned sample = samples_[2 * i] | (static_cast<unsigned>(samples_[2 * i + 1]) << 8);
        samples_[i] = static_cast<uint8_t>(std::min(255u, (sample + half) >> sampleShift_));
    }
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
            if (fullRange_) {
                RgbFromFullRangeYuv(lumaSample, u, v, pixel[2], pixel[1], pixel[0]);
            } else {
                RgbFromYuv(lumaSample, u, v, pixel[2], pixel[1], pixel[0]);
            }
            pixel[3] = 255;
        }
    }
}

}  // namespace slidekernel
