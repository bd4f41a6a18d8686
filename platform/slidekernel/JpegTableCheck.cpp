#include "JpegTableCheck.h"

namespace slidekernel {
namespace {

constexpr size_t kHuffmanHead = 1 + 16;  // class and id, then the count of codes of each length
constexpr unsigned kMostHuffmanCodes = 256;  // one code a symbol byte

// The counts of codes of lengths 1 to 16 must leave room for canonical codes of those lengths:
// the codes of one length follow those of the shorter ones, so their number may not pass what
// the length's bits can still tell apart.
bool CodesFitTheirLengths(const uint8_t* counts, unsigned& total) {
    unsigned long next = 0;  // the first code of the current length
    total = 0;
    for (int length = 1; length <= 16; ++length) {
        next = (next << 1) + counts[length - 1];
        if (next > (1ul << length)) return false;
        total += counts[length - 1];
    }
    return total <= kMostHuffmanCodes;
}

}  // namespace

bool JpegTableCheck::HuffmanTables(const uint8_t* data, size_t size) {
    for (size_t at = 0; at < size;) {
        if (size - at < kHuffmanHead) return false;
        const unsigned tableClass = data[at] >> 4;
        const unsigned id = data[at] & 15;
        unsigned codes = 0;
        if (tableClass > 1 || id > 3 || !CodesFitTheirLengths(data + at + 1, codes)) return false;
        at += kHuffmanHead;
        if (size - at < codes) return false;
        at += codes;
        (tableClass == 0 ? dcTable_ : acTable_)[id] = true;
    }
    return true;
}

bool JpegTableCheck::QuantisationTables(const uint8_t* data, size_t size) {
    for (size_t at = 0; at < size;) {
        const unsigned precision = data[at] >> 4;
        const unsigned id = data[at] & 15;
        if (precision > 1 || id > 3) return false;
        const size_t values = precision == 0 ? 64 : 128;  // 64 values of one or two bytes
        if (size - at - 1 < values) return false;
        at += 1 + values;
        quantisation_[id] = true;
    }
    return true;
}

bool JpegTableCheck::Frame(uint8_t marker, const uint8_t* data, size_t size) {
    // Baseline, extended and progressive frames with Huffman coding are all the decoder reads.
    if (frame_ || (marker != 0xC0 && marker != 0xC1 && marker != 0xC2)) return false;
    if (size < 6) return false;
    const int components = data[5];
    if (data[0] != 8 || (components != 1 && components != 3 && components != 4)) return false;
    if (size != 6 + 3 * static_cast<size_t>(components)) return false;
    for (int i = 0; i < components; ++i) {
        const uint8_t* c = data + 6 + 3 * i;
        const unsigned across = c[1] >> 4;
        const unsigned down = c[1] & 15;
        if (across < 1 || across > 4 || down < 1 || down > 4 || c[2] > 3) return false;
        for (int j = 0; j < i; ++j) {
            if (component_[j].id == c[0]) return false;
        }
        component_[i] = Component{c[0], c[2], false};
    }
    frame_ = true;
    progressive_ = marker == 0xC2;
    components_ = components;
    return true;
}

bool JpegTableCheck::Scan(const uint8_t* data, size_t size) {
    if (!frame_ || size < 1) return false;
    const int count = data[0];
    if (count < 1 || count > components_ || size != 1 + 2 * static_cast<size_t>(count) + 3) return false;
    const unsigned spectralStart = data[1 + 2 * count];
    const unsigned spectralEnd = data[2 + 2 * count];
    const unsigned approximationHigh = data[3 + 2 * count] >> 4;
    const unsigned approximationLow = data[3 + 2 * count] & 15;
    bool needsDc = true;
    bool needsAc = true;
    bool fillsBlocks = true;  // the scan gives every block of its components a value
    if (progressive_) {
        // A scan refines either the DC coefficients, of any of its components, or one band of
        // AC coefficients of one component; only the first DC scan decodes through a DC table.
        if (spectralStart > spectralEnd || spectralEnd > 63 || approximationHigh > 13 || approximationLow > 13) {
            return false;
        }
        const bool dc = spectralStart == 0;
        if ((dc && spectralEnd != 0) || (!dc && count != 1)) return false;
        needsDc = dc && approximationHigh == 0;
        needsAc = !dc;
        fillsBlocks = needsDc;
    } else if (spectralStart != 0 || approximationHigh != 0 || approximationLow != 0) {
        return false;
    }
    Component* coded[4] = {};
    for (int i = 0; i < count; ++i) {
        const uint8_t id = data[1 + 2 * i];
        const unsigned dcTable = data[2 + 2 * i] >> 4;
        const unsigned acTable = data[2 + 2 * i] & 15;
        Component* found = nullptr;
        for (int c = 0; c < components_; ++c) {
            if (component_[c].id == id) found = &component_[c];
        }
        for (int j = 0; j < i; ++j) {
            if (coded[j] == found) return false;  // a component coded twice in one scan
        }
        if (found == nullptr || dcTable > 3 || acTable > 3) return false;
        if ((needsDc && !dcTable_[dcTable]) || (needsAc && !acTable_[acTable])) return false;
        if (!quantisation_[found->quantisation]) return false;
        coded[i] = found;
    }
    for (int i = 0; i < count; ++i) coded[i]->decoded = coded[i]->decoded || fillsBlocks;
    return true;
}

bool JpegTableCheck::Complete() const {
    if (!frame_) return false;
    for (int c = 0; c < components_; ++c) {
        if (!component_[c].decoded) return false;
    }
    return true;
}

}  // namespace slidekernel
