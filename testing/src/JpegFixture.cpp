#include "testing/JpegFixture.h"

namespace testing_support {
namespace {

void Put16(std::string& out, int value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void Marker(std::string& out, unsigned char marker, int length) {
    out.push_back('\xFF');
    out.push_back(static_cast<char>(marker));
    Put16(out, length);
}

// A table of one symbol under the one-bit code 0, which is what a run of zero bits reads as:
// for the DC table the difference category 0, for the AC table the end of the block.
void OneCodeTable(std::string& out, unsigned char classAndId) {
    Marker(out, 0xC4, 2 + 1 + 16 + 1);
    out.push_back(static_cast<char>(classAndId));
    out.push_back('\x01');
    out.append(15, '\0');
    out.push_back('\0');
}

}  // namespace

std::string GreyJpegOfEmptyScans(int width, int height, int scans, JpegCoding coding, int components) {
    std::string jpeg = "\xFF\xD8";
    Marker(jpeg, 0xDB, 2 + 1 + 64);
    jpeg.push_back('\0');
    jpeg.append(64, '\x01');
    Marker(jpeg, coding == JpegCoding::Progressive ? 0xC2 : 0xC0, 2 + 6 + 3 * components);
    jpeg.push_back('\x08');
    Put16(jpeg, height);
    Put16(jpeg, width);
    jpeg.push_back(static_cast<char>(components));
    for (int id = 1; id <= components; ++id) {
        jpeg.push_back(static_cast<char>(id));
        jpeg += std::string("\x11\x00", 2);  // not subsampled, quantisation table 0
    }
    OneCodeTable(jpeg, 0x00);
    OneCodeTable(jpeg, 0x10);
    // One component with tables 0; the spectral range is the DC alone when progressive, the
    // whole block when not; no successive approximation.
    const std::string range = coding == JpegCoding::Progressive ? std::string("\x00\x00\x00", 3)
                                                                : std::string("\x00\x3F\x00", 3);
    for (int i = 0; i < scans; ++i) {
        Marker(jpeg, 0xDA, 2 + 3 + static_cast<int>(range.size()));
        jpeg.push_back('\x01');
        jpeg.push_back(static_cast<char>(1 + i % components));
        jpeg.push_back('\0');
        jpeg += range;
    }
    jpeg += "\xFF\xD9";
    return jpeg;
}

}  // namespace testing_support
