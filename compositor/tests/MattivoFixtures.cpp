/*
 * Test helpers that write media files byte by byte and read back what the run leaves. WritePng
 * hands RGBA rows to stb_image_write, which streams the encoded bytes into a string through
 * AppendBytes; WriteY4m and WriteWav build their headers and samples by hand. ReadY4mFrame inverts
 * the BT.601 formulas of WriteY4m for 8-bit 4:4:4 streams, and ReadJournal turns journal lines
 * into JournalCalls.
 */
#include "MattivoFixtures.h"

#include <windows.h>

#include <algorithm>
#include <sstream>

#include "testing/TempFolder.h"
#include "win32/TextConversion.h"

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace mattivo_test {
namespace {

// This is stb_image_write's output callback: each chunk it produces is appended to the std::string
// passed as context.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

uint8_t Clamp8(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Writes little-endian, low byte first, as RIFF headers need; Put32 writes its low half first for
// the same reason.
void Put16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// Splits a journal argument list at top-level ", ": quoted texts and rectangles stay whole.
std::vector<std::string> SplitJournalArgs(const std::string& text) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    int braces = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '{') ++braces;
        if (!quoted && c == '}') --braces;
        // A separator is a comma followed by a space, outside quotes and braces. "x, y", {1, 2}, 3
        // splits into three arguments: the quoted text, the rectangle and 3.
        if (!quoted && braces == 0 && c == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
            args.push_back(current);
            current.clear();
            ++i;
            continue;
        }
        current += c;
    }
    // Empty text gives no arguments, while a trailing separator still yields a final empty
    // argument.
    if (!current.empty() || !args.empty()) args.push_back(current);
    return args;
}

}  // namespace

bool WritePng(const std::wstring& path, int width, int height, const PixelAt& at) {
    std::vector<uint8_t> pixels;
    // Pixels go in row by row, four bytes each in R, G, B, A order, so the stride given to stb is
    // width * 4.
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = at(x, y);
            pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
        }
    }
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4)) return false;
    return testing_support::WriteFileBytes(path, png);
}

bool WriteY4m(const std::wstring& path, int width, int height, int frames, const FramePixelAt& at,
              const std::string& colourSpace, const std::string& extraHeader) {
    // Chroma taken from the top-left pixel of each block: 4:2:0 halves both ways, 4:2:2 the
    // width. Above 8 bits each sample is the 8-bit one shifted up, in two bytes.
    const bool mono = colourSpace.rfind("mono", 0) == 0;
    // The bit depth follows "p" or "mono": "420p10" gives 10, "mono16" gives 16, and "444" or
    // "mono" gives 8.
    const size_t p = colourSpace.find('p');
    const int bits = mono ? (colourSpace.size() > 4 ? std::stoi(colourSpace.substr(4)) : 8)
                          : (p != std::string::npos ? std::stoi(colourSpace.substr(p + 1)) : 8);
    // Index 1 is '2' for both 420 and 422, which halve the width; only 420 also halves the height,
    // so "422p10" gives shiftX 1 and shiftY 0.
    const int shiftX = !mono && colourSpace[1] == '2' ? 1 : 0;
    const int shiftY = !mono && colourSpace.rfind("420", 0) == 0 ? 1 : 0;
    const auto put = [bits](std::string& out, int sample) {
        if (bits == 8) {
            out += static_cast<char>(sample);
        } else {
            // The sample is shifted up and written low byte first: at 10 bits, 235 becomes 940,
            // the bytes 0xAC, 0x03.
            const int value = sample << (bits - 8);
            out += static_cast<char>(value & 0xFF);
            out += static_cast<char>(value >> 8);
        }
    };
    std::string data = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F25:1 " +
                       (extraHeader.empty() ? "Ip A1:1" : extraHeader) + " C" + colourSpace + "\n";
    // Rounds up, so an odd width keeps its last column: 33 with shiftX 1 gives 17 chroma columns.
    const int chromaWidth = (width + (1 << shiftX) - 1) >> shiftX;
    const int chromaHeight = (height + (1 << shiftY) - 1) >> shiftY;
    for (int f = 0; f < frames; ++f) {
        std::string y, u, v;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                // White gives luma (220 * 255 + 128) >> 8 = 219, plus 16 = 235.
                const Rgba c = at(f, col, row);
                // BT.601 video range.
                put(y, Clamp8(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16));
            }
        }
        for (int row = 0; row < chromaHeight && !mono; ++row) {
            for (int col = 0; col < chromaWidth; ++col) {
                const Rgba c = at(f, col << shiftX, row << shiftY);
                put(u, Clamp8(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128));
                put(v, Clamp8(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128));
            }
        }
        data += "FRAME\n" + y + u + v;
    }
    return testing_support::WriteFileBytes(path, data);
}

bool WriteWav(const std::wstring& path, int durationMs) {
    const uint32_t sampleRate = 8000;
    // Two bytes per mono sample: 1000 ms at 8000 Hz gives 16000 bytes of silence.
    const uint32_t dataBytes = sampleRate * 2 * static_cast<uint32_t>(durationMs) / 1000;
    std::string wav = "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header make 36, plus the samples.
    Put32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1);  // PCM
    Put16(wav, 1);  // mono
    Put32(wav, sampleRate);
    Put32(wav, sampleRate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    wav += "data";
    Put32(wav, dataBytes);
    wav.append(dataBytes, '\0');
    return testing_support::WriteFileBytes(path, wav);
}

Y4mFrame ReadY4mFrame(const std::wstring& path, int index) {
    const std::string data = testing_support::ReadFileBytes(path);
    Y4mFrame frame;
    const size_t headerEnd = data.find('\n');
    if (data.rfind("YUV4MPEG2 ", 0) != 0 || headerEnd == std::string::npos) return frame;
    std::istringstream header(data.substr(10, headerEnd - 10));
    std::string token;
    bool c444 = false;
    int width = 0, height = 0;
    while (header >> token) {
        if (token[0] == 'W') width = std::stoi(token.substr(1));
        if (token[0] == 'H') height = std::stoi(token.substr(1));
        if (token == "C444") c444 = true;
    }
    // Only the exact tag C444 is read, so 4:2:0, 4:2:2 and deeper 4:4:4 streams give the empty
    // frame.
    if (!c444 || width <= 0 || height <= 0) return frame;
    const size_t plane = static_cast<size_t>(width) * height;
    std::vector<size_t> starts;
    // Each frame needs a FRAME line and three full planes of width * height bytes; a truncated
    // frame ends the scan, so frameCount counts only complete frames.
    for (size_t pos = headerEnd + 1; pos < data.size();) {
        const size_t lineEnd = data.find('\n', pos);
        if (lineEnd == std::string::npos || data.compare(pos, 5, "FRAME") != 0) break;
        if (lineEnd + 1 + plane * 3 > data.size()) break;
        starts.push_back(lineEnd + 1);
        pos = lineEnd + 1 + plane * 3;
    }
    if (index < 0 || index >= static_cast<int>(starts.size())) return frame;
    frame.width = width;
    frame.height = height;
    frame.frameCount = static_cast<int>(starts.size());
    const auto* base = reinterpret_cast<const uint8_t*>(data.data() + starts[static_cast<size_t>(index)]);
    for (size_t i = 0; i < plane; ++i) {
        // Y 235 with U and V at 128 gives c 219, and (298 * 219 + 128) >> 8 = 255 in each channel.
        const int c = base[i] - 16, d = base[plane + i] - 128, e = base[2 * plane + i] - 128;
        frame.pixels.push_back(Rgba{Clamp8((298 * c + 409 * e + 128) >> 8),
                                    Clamp8((298 * c - 100 * d - 208 * e + 128) >> 8),
                                    Clamp8((298 * c + 516 * d + 128) >> 8), 255});
    }
    return frame;
}

std::vector<JournalCall> ReadJournal(const std::wstring& path) {
    std::vector<JournalCall> calls;
    std::istringstream lines(testing_support::ReadFileBytes(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t open = line.find('(');
        // The last ") -> " ends the arguments. For f("a, b", {0, 0, 4, 4}, 3) -> 1 the name is f,
        // the arguments are the quoted text, the rectangle and 3, and the result is 1.
        const size_t arrow = line.rfind(") -> ");
        // Lines missing either marker, or with the arrow before the parenthesis, are skipped.
        if (open == std::string::npos || arrow == std::string::npos || arrow < open) continue;
        JournalCall call;
        call.name = line.substr(0, open);
        call.args = SplitJournalArgs(line.substr(open + 1, arrow - open - 1));
        call.result = line.substr(arrow + 5);
        calls.push_back(std::move(call));
    }
    return calls;
}

std::vector<JournalCall> CallsOf(const std::vector<JournalCall>& journal, const std::string& name) {
    std::vector<JournalCall> calls;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(calls),
                 [&](const JournalCall& call) { return call.name == name; });
    return calls;
}

std::string Utf8(const std::wstring& text) { return win32::Utf8FromWide(text); }

std::string AnsiBytes(const std::wstring& text) { return win32::CodePageFromWide(text, CP_ACP); }

}  // namespace mattivo_test
