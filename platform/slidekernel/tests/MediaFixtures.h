#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace slidekernel_test {

// A YUV sample triple written straight into a fixture, so the readers are checked against
// values that do not come from the engine's own conversion.
struct Sample {
    uint8_t y, u, v;
};

// Video-range samples of the usual colours and what they stand for.
constexpr Sample kBlackSample{16, 128, 128};
constexpr Sample kWhiteSample{235, 128, 128};
constexpr Sample kRedSample{81, 90, 240};
constexpr Sample kGreenSample{145, 54, 34};
constexpr Sample kBlueSample{41, 240, 110};

// The sample of frame `frame` at (x, y).
using SampleAt = std::function<Sample(int frame, int x, int y)>;

// A 4:4:4 YUV4MPEG2 stream: header line "YUV4MPEG2 W.. H.. F<rate> Ip A1:1 C444" and frames.
std::string Y4m444(int width, int height, const std::string& rate, int frames, const SampleAt& at);

// A 16-bit PCM WAVE file of `dataBytes` bytes of silence; `extraChunk` puts a LIST chunk of
// odd size (with its pad byte) before the data.
std::string Wav(int channels, int sampleRate, int bits, uint32_t dataBytes, bool extraChunk = false);

// PNG, BMP or JPEG of one colour (RGBA order).
std::string SolidPicture(const std::string& kind, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                         uint8_t a = 255);

// An RGBA PNG of 8 bits a sample whose image data are the given zlib stream, whatever it
// unpacks to; chunk CRCs are right.
std::string PngWithImageData(int width, int height, const std::string& zlibStream);

// `count` frames of 1 x 1 grey at a thousand a second, each behind a bare frame header.
std::string TinyFrames(size_t count);

std::string Utf8(const std::wstring& text);

}  // namespace slidekernel_test
