#pragma once
#include <cstddef>
#include <cstdint>

namespace slidekernel {

// What a JPEG's segments declare, checked as the decoder will take it: the decoder trusts its
// tables (it fills a Huffman table's arrays with as many codes as the table claims and decodes
// a scan through whatever table it names, defined or not), so every table is checked when it
// is defined and every reference to one when it is made. Each call gets one segment's bytes
// after its length field and answers false for a segment the decoder must not be given.
class JpegTableCheck {
public:
    // Define Huffman table (DHT): tables filling the segment exactly.
    bool HuffmanTables(const uint8_t* data, size_t size);
    // Define quantisation table (DQT): tables filling the segment exactly.
    bool QuantisationTables(const uint8_t* data, size_t size);
    // Start of frame: only the decoder's own kinds (baseline, extended and progressive
    // Huffman coding, 8-bit samples), once.
    bool Frame(uint8_t marker, const uint8_t* data, size_t size);
    // Start of scan: the components it codes and the tables their decoding needs.
    bool Scan(const uint8_t* data, size_t size);
    // At the end of the picture: every component of the frame has been decoded by a scan
    // that gives each of its blocks a value, so that no sample comes from memory never written.
    bool Complete() const;

private:
    struct Component {
        uint8_t id = 0;
        uint8_t quantisation = 0;
        bool decoded = false;
    };

    bool frame_ = false;
    bool progressive_ = false;
    int components_ = 0;
    Component component_[4];
    bool dcTable_[4] = {};
    bool acTable_[4] = {};
    bool quantisation_[4] = {};
};

}  // namespace slidekernel
