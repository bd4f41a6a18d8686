#pragma once
#include <string>
#include <vector>

namespace slidekernel_test {

// A JPEG assembled from its segments, so that a case can change one of them: by default a
// grey 16 x 8 baseline picture with a quantisation table, one-code DC and AC tables (a run of
// zero bits decodes to mid grey) and one scan without coded data.
struct JpegParts {
    std::string quantisation;
    std::string frame;
    std::vector<std::string> tables;  // Huffman table segments, in order
    std::vector<std::string> scans;   // scan headers, each followed by `coded`
    std::string coded;

    JpegParts();
    std::string Bytes() const;
};

// One segment: marker, big-endian length and body.
std::string JpegSegment(unsigned char marker, const std::string& body);
// A frame header (SOF0 baseline, SOF2 progressive) of 8-bit samples and the given components,
// each three bytes of id, sampling factors and quantisation table.
std::string JpegFrame(unsigned char marker, int width, int height, const std::string& components);
// A Huffman table segment: class (0 DC, 1 AC) and id in one byte, the counts of codes of each
// length 1 to 16, then as many symbols (zero bytes).
std::string JpegHuffman(unsigned char classAndId, const std::vector<int>& counts);
// A scan header: its components as (id, tables) byte pairs, then spectral start and end and
// the successive approximation byte.
std::string JpegScan(const std::string& components, int spectralStart, int spectralEnd, int approximation = 0);

}  // namespace slidekernel_test
