// JPEG tables and the references to them, checked before the decoder sees the picture: the
// decoder trusts what they declare, so a picture it cannot decode safely is refused when opened.
#include <gtest/gtest.h>

#include "JpegParts.h"
#include "MediaFixtures.h"
#include "MediaSource.h"
#include "PixelMatchers.h"
#include "testing/TempFolder.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

const std::string kGreyComponent("\x01\x11\x00", 3);  // id 1, not subsampled, table 0
const std::string kThroughTables0("\x01\x00", 2);      // component 1 with DC and AC tables 0

std::string WithParts(void (*change)(JpegParts&)) {
    JpegParts parts;
    change(parts);
    return parts.Bytes();
}

// A progressive picture with the DC table alone, whose scans are the given ones.
JpegParts ProgressiveDcOnly() {
    JpegParts parts;
    parts.frame = JpegFrame(0xC2, 16, 8, kGreyComponent);
    parts.tables = {JpegHuffman(0x00, {1})};
    return parts;
}

// Its DC table declares 255 codes at each length from 9 to 16, 2,040 in all, where a table
// holds 256: the decoder writes the symbols past its arrays.
std::string DcTableOf2040Codes() {
    JpegParts parts;
    parts.tables[0] = JpegHuffman(0x00, {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255});
    parts.coded = std::string(32, '\x5A');
    return parts.Bytes();
}

// Its scan decodes through DC and AC tables 1, which were never defined.
std::string ScanThroughUndefinedTables() {
    JpegParts parts;
    parts.scans = {JpegScan(std::string("\x01\x11", 2), 0, 63)};
    parts.coded = std::string(1098, '\xA5');
    return parts.Bytes();
}

struct TableCase {
    const char* name;
    std::string jpeg;
    bool opens;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class JpegTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(JpegTables, OpenOnlyWhenTheDecoderCanTakeThem) {
    const TableCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder / L"picture.jpg";
    ASSERT_TRUE(WriteFileBytes(path, c.jpeg));
    const auto media = OpenMedia(Utf8(path));
    ASSERT_EQ(media != nullptr, c.opens);
    if (!media) return;
    BgraImage frame;
    ASSERT_TRUE(media->FrameAt(0, frame));
    EXPECT_TRUE(PixelNear(frame, 15, 7, 128, 128, 128, 0));
}

std::vector<TableCase> Cases() {
    return {
        {"Baseline", JpegParts().Bytes(), true},
        // 255 codes of 8 bits and one of 9: 256 codes, within what 9 bits tell apart.
        {"HuffmanTableOf256Codes", WithParts([](JpegParts& p) { p.tables[0] = JpegHuffman(0x00, {0, 0, 0, 0, 0, 0, 0, 255, 1}); }), true},
        {"ProgressiveDcScansNeedNoAcTable",
         [] {
             JpegParts p = ProgressiveDcOnly();
             p.scans = {JpegScan(kThroughTables0, 0, 0, 0x01), JpegScan(kThroughTables0, 0, 0, 0x10)};
             return p.Bytes();
         }(),
         true},
        {"AcTableDefinedBetweenScans",
         [] {
             JpegParts p = ProgressiveDcOnly();
             p.scans = {JpegScan(kThroughTables0, 0, 0), JpegHuffman(0x10, {1}), JpegScan(kThroughTables0, 1, 63)};
             return p.Bytes();
         }(),
         true},
        {"DcTableOf2040Codes", DcTableOf2040Codes(), false},
        {"ScanThroughUndefinedTables", ScanThroughUndefinedTables(), false},
        {"HuffmanTableOf257Codes", WithParts([](JpegParts& p) { p.tables[0] = JpegHuffman(0x00, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2}); }), false},
        {"HuffmanCodesPastTheirLength", WithParts([](JpegParts& p) { p.tables[0] = JpegHuffman(0x00, {3}); }), false},
        // Two codes of one bit take every code there is; a 16-bit code after them has no room.
        {"HuffmanCodesPastSixteenBits", WithParts([](JpegParts& p) { p.tables[0] = JpegHuffman(0x00, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); }), false},
        {"HuffmanClass2", WithParts([](JpegParts& p) { p.tables.push_back(JpegHuffman(0x20, {1})); }), false},
        {"HuffmanId4", WithParts([](JpegParts& p) { p.tables.push_back(JpegHuffman(0x04, {1})); }), false},
        {"HuffmanSymbolsPastTheSegment",
         WithParts([](JpegParts& p) { p.tables[0] = JpegSegment(0xC4, std::string("\x00\x02", 2) + std::string(15, '\0') + '\0'); }),
         false},
        {"QuantisationPrecision2", WithParts([](JpegParts& p) { p.quantisation = JpegSegment(0xDB, "\x20" + std::string(64, '\x01')); }), false},
        {"QuantisationId4", WithParts([](JpegParts& p) { p.quantisation = JpegSegment(0xDB, "\x04" + std::string(64, '\x01')); }), false},
        {"SixteenBitQuantisationOfEightBitLength",
         WithParts([](JpegParts& p) { p.quantisation = JpegSegment(0xDB, "\x10" + std::string(64, '\x01')); }), false},
        {"ComponentThroughUndefinedQuantisation",
         WithParts([](JpegParts& p) { p.frame = JpegFrame(0xC0, 16, 8, std::string("\x01\x11\x01", 3)); }), false},
        {"ScanOfAComponentNotInTheFrame", WithParts([](JpegParts& p) { p.scans = {JpegScan(std::string("\x02\x00", 2), 0, 63)}; }), false},
        {"ComponentIdsRepeated",
         WithParts([](JpegParts& p) {
             p.frame = JpegFrame(0xC0, 16, 8, std::string("\x01\x11\x00\x01\x11\x00\x02\x11\x00", 9));
             p.scans = {JpegScan(std::string("\x01\x00", 2), 0, 63), JpegScan(std::string("\x02\x00", 2), 0, 63)};
         }),
         false},
        {"SamplingFactor0", WithParts([](JpegParts& p) { p.frame = JpegFrame(0xC0, 16, 8, std::string("\x01\x10\x00", 3)); }), false},
        {"SamplingFactor5", WithParts([](JpegParts& p) { p.frame = JpegFrame(0xC0, 16, 8, std::string("\x01\x15\x00", 3)); }), false},
        {"ScanBeforeTheFrame",
         WithParts([](JpegParts& p) {
             p.scans.push_back(p.frame);
             p.frame.clear();
         }),
         false},
        {"ProgressiveAcScanWithoutAcTable",
         [] {
             JpegParts p = ProgressiveDcOnly();
             p.scans = {JpegScan(kThroughTables0, 0, 0), JpegScan(kThroughTables0, 1, 63)};
             return p.Bytes();
         }(),
         false},
        // Blocks that no scan gives a value would show whatever the decoder's memory held.
        {"ComponentNeverDecoded",
         WithParts([](JpegParts& p) {
             p.frame = JpegFrame(0xC0, 16, 8, std::string("\x01\x11\x00\x02\x11\x00\x03\x11\x00", 9));
         }),
         false},
        {"ProgressiveComponentOnlyRefined",
         [] {
             JpegParts p = ProgressiveDcOnly();
             p.scans = {JpegScan(kThroughTables0, 0, 0, 0x10)};
             return p.Bytes();
         }(),
         false},
    };
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegTables, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// The two pictures as they were found: sizes as reported.
TEST(JpegTables, FoundPicturesKeepTheirSizes) {
    EXPECT_EQ(DcTableOf2040Codes().size(), 2211u);
    EXPECT_EQ(ScanThroughUndefinedTables().size(), 1238u);
}

}  // namespace
