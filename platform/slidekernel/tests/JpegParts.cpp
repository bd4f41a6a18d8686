/*
 * Builds JPEG bytes segment by segment. The helpers encode single marker segments, and JpegParts
 * joins its editable fields into a whole file, so a test can replace or corrupt one segment and
 * keep the rest well formed.
 */
#include "JpegParts.h"

namespace slidekernel_test {

std::string JpegSegment(unsigned char marker, const std::string& body) {
    // The length field counts its own two bytes but not the marker: the 65-byte quantisation body
    // gives 67, written 0x00 0x43.
    const size_t length = body.size() + 2;
    std::string out{'\xFF', static_cast<char>(marker), static_cast<char>((length >> 8) & 0xFF),
                    static_cast<char>(length & 0xFF)};
    return out + body;
}

std::string JpegFrame(unsigned char marker, int width, int height, const std::string& components) {
    // Sample precision 8 comes first, then height before width. The component count assumes three
    // bytes per component.
    std::string body{'\x08', static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                     static_cast<char>(width >> 8), static_cast<char>(width & 0xFF),
                     static_cast<char>(components.size() / 3)};
    return JpegSegment(marker, body + components);
}

std::string JpegHuffman(unsigned char classAndId, const std::vector<int>& counts) {
    std::string body(1, static_cast<char>(classAndId));
    int symbols = 0;
    // Lengths past the given counts are zero, and counts beyond 16 are ignored. With {1}, a single
    // 1-bit code maps to symbol 0.
    for (size_t length = 0; length < 16; ++length) {
        const int count = length < counts.size() ? counts[length] : 0;
        body.push_back(static_cast<char>(count));
        symbols += count;
    }
    return JpegSegment(0xC4, body + std::string(static_cast<size_t>(symbols), '\0'));
}

std::string JpegScan(const std::string& components, int spectralStart, int spectralEnd, int approximation) {
    return JpegSegment(0xDA, std::string(1, static_cast<char>(components.size() / 2)) + components +
                                 std::string{static_cast<char>(spectralStart), static_cast<char>(spectralEnd),
                                             static_cast<char>(approximation)});
}

JpegParts::JpegParts()
    : quantisation(JpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01'))),
      frame(JpegFrame(0xC0, 16, 8, std::string("\x01\x11\x00", 3))),
      tables{JpegHuffman(0x00, {1}), JpegHuffman(0x10, {1})},
      scans{JpegScan(std::string("\x01\x00", 2), 0, 63)} {}

std::string JpegParts::Bytes() const {
    // The order is start of image, quantisation table, frame, Huffman tables, each scan followed
    // by the same coded bytes, then end of image.
    std::string out = "\xFF\xD8" + quantisation + frame;
    for (const std::string& table : tables) out += table;
    for (const std::string& scan : scans) out += scan + coded;
    return out + "\xFF\xD9";
}

}  // namespace slidekernel_test
