#pragma once
// Media files made at test time, and the engine's call journal read back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mattivo_test {

struct Rgba {
    uint8_t r, g, b, a;
};
using PixelAt = std::function<Rgba(int x, int y)>;
using FramePixelAt = std::function<Rgba(int frame, int x, int y)>;

// A PNG picture with straight alpha.
bool WritePng(const std::wstring& path, int width, int height, const PixelAt& at);

// A YUV4MPEG2 video at 25 frames a second (40 ms a frame); alpha is ignored. The colour space
// is one the stream header names: "444", "420p10", "422p10", "444p10", "mono16" and their kin;
// `extraHeader` replaces the default "Ip A1:1" (field order, pixel shape and extensions).
bool WriteY4m(const std::wstring& path, int width, int height, int frames, const FramePixelAt& at,
              const std::string& colourSpace = "444", const std::string& extraHeader = "");

// A 16-bit mono PCM WAVE file of silence lasting `durationMs`.
bool WriteWav(const std::wstring& path, int durationMs);

// One frame of a 4:4:4 YUV4MPEG2 video, converted back to RGB.
struct Y4mFrame {
    int width = 0;
    int height = 0;
    int frameCount = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// The frame of that index; width 0 when the file is no readable 4:4:4 stream.
Y4mFrame ReadY4mFrame(const std::wstring& path, int index);

// One line of the engine's journal: name(arguments) -> result.
struct JournalCall {
    std::string name;
    std::vector<std::string> args;
    std::string result;
};
std::vector<JournalCall> ReadJournal(const std::wstring& path);
// The calls of one function, in journal order.
std::vector<JournalCall> CallsOf(const std::vector<JournalCall>& journal, const std::string& name);

std::string Utf8(const std::wstring& text);
// The bytes of a text in the system's ANSI code page, as Mattivo writes its console lines.
std::string AnsiBytes(const std::wstring& text);

}  // namespace mattivo_test
