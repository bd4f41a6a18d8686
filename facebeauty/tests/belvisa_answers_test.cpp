// How the reading requests turn the engine's answer into their result: expected event in any
// letter case, null or missing "data", whole and fractional numbers, coordinates beside or
// inside "data", and the empty answer.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "QtMessageCapture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cfloat>
#include <ostream>

namespace {

// The engine's script for one request event: the given answer members, or, when `reply` is
// null, no answer at all and the connection closed (the library then sees the empty answer).
QJsonObject ScriptFor(const char* event, const char* reply) {
    if (reply == nullptr) {
        return {{event, QJsonObject{{"noAnswer", true}, {"close", true}}}};
    }
    // QJsonDocument::object() gives an empty object for text that is not a JSON object, so a
    // malformed reply here would quietly behave like the EmptyObject case.
    return {{event, QJsonObject{{"reply", QJsonDocument::fromJson(reply).object()}}}};
}

// One engine answer to the position request, the four coordinates it should yield, and whether the
// request should write its success line with those coordinates.
struct PositionCase {
    const char* name;
    const char* reply;
    FacePosition expected;
    bool successLine;
};

// Lets gtest name a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

class BelvisaFacePositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(BelvisaFacePositionTest, ReadsTheTopLevelCoordinates) {
    const PositionCase& c = GetParam();
    EngineSession session(ScriptFor("facePos", c.reply));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    // Made after the start call, so only lines written from the request on are collected.
    QtMessageCapture debug;
    const FacePosition position = apiFaceBeautyGetFacePosition(0);
    EXPECT_EQ(position.left, c.expected.left);
    EXPECT_EQ(position.top, c.expected.top);
    EXPECT_EQ(position.right, c.expected.right);
    EXPECT_EQ(position.bottom, c.expected.bottom);
    // The line lists top before left, unlike FacePosition; a case with successLine true fails if
    // the library writes the coordinates in another order or form.
    const QString success = QStringLiteral("[apiFaceBeautyGetFacePosition] SDK facepos top %1 left %2 right %3 bottom %4")
                                .arg(c.expected.top)
                                .arg(c.expected.left)
                                .arg(c.expected.right)
                                .arg(c.expected.bottom);
    // On failure the collected lines are printed, to show what was written instead.
    EXPECT_EQ(debug.contains(success), c.successLine) << debug.lines().join('\n').toStdString();
    // The failure line belongs only to the empty answer: a wrong event, an empty object or null
    // data yields zeros silently, so this line tells "no answer" apart from "an answer that did
    // not fit".
    EXPECT_EQ(debug.contains(QStringLiteral("[apiFaceBeautyGetFacePosition] SDK get facePos false")),
              c.reply == nullptr);
}

// Traced cases: the event matches in any letter case; coordinates are read only beside "data", so
// an object in "data" still counts as success but gives zeros; null "data" gives no success line
// although missing "data" does; a member that is text or null reads as 0 while its neighbours keep
// their values; a number outside the float range, such as 1e300 or -1e39, reads as 0, whereas
// 3.4028234663852886e38 is exactly FLT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Answers, BelvisaFacePositionTest,
    testing::Values(
        PositionCase{"CapitalEventDataZero", R"({"event":"FACEPOS","data":0,"left":1,"top":2,"right":3,"bottom":4})",
                     {1, 2, 3, 4}, true},
        PositionCase{"CoordinatesInsideData",
                     R"({"event":"facePos","data":{"left":1,"top":2,"right":3,"bottom":4}})", {0, 0, 0, 0}, true},
        PositionCase{"DataMissing", R"({"event":"facePos","left":1,"top":2,"right":3,"bottom":4})", {1, 2, 3, 4},
                     true},
        PositionCase{"DataNull", R"({"event":"facePos","data":null,"left":1,"top":2,"right":3,"bottom":4})",
                     {0, 0, 0, 0}, false},
        PositionCase{"OtherEvent", R"({"event":"faceNum","data":0,"left":1,"top":2,"right":3,"bottom":4})",
                     {0, 0, 0, 0}, false},
        PositionCase{"EventNotText", R"({"event":7,"data":0,"left":1,"top":2,"right":3,"bottom":4})", {0, 0, 0, 0},
                     false},
        PositionCase{"SomeCoordinatesNotNumbers",
                     R"({"event":"facePos","data":0,"left":"1","top":2.5,"right":null,"bottom":-4.25})",
                     {0, 2.5f, 0, -4.25f}, true},
        PositionCase{"NarrowedToFloat", R"({"event":"facePos","data":0,"left":0.1,"top":1e10,"right":3,"bottom":4})",
                     {0.1f, 1e10f, 3, 4}, true},
        PositionCase{"BeyondTheFloatRange",
                     R"({"event":"facePos","data":0,"left":1e300,"top":-1e39,"right":3.4028234663852886e38,)"
                     R"("bottom":-4})",
                     {0, 0, FLT_MAX, -4}, true},
        // Rounding to nearest gives FLT_MAX up to FLT_MAX plus half a unit in its last place,
        // 2^128 - 2^103 = 3.4028235677973366e38, where the tie goes beyond the float range.
        PositionCase{"BelowFloatMaxAndAHalfUnit",
                     R"({"event":"facePos","data":0,"left":3.4028235e38,"top":-3.4028235e38,)"
                     R"("right":3.4028235677973362e38,"bottom":-3.4028235677973362e38})",
                     {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX}, true},
        PositionCase{"FromFloatMaxAndAHalfUnitOn",
                     R"({"event":"facePos","data":0,"left":3.4028235677973366e38,"top":-3.4028235677973366e38,)"
                     R"("right":3.402823567797337e38,"bottom":4})",
                     {0, 0, 0, 4}, true},
        PositionCase{"EmptyObject", R"({})", {0, 0, 0, 0}, false},
        PositionCase{"EmptyAnswer", nullptr, {0, 0, 0, 0}, false}),
    [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// One answer to the face-count request, the count it should return, and the request's debug lines
// after its opening one.
struct NumberCase {
    const char* name;
    const char* reply;
    int expected;
    const char* debugLine;  // the line after the first one, or null for none
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class BelvisaFaceNumberTest : public testing::TestWithParam<NumberCase> {};

// Only lines tagged with this request are kept, so lines from the worker thread or the start call
// cannot break the exact comparison below.
TEST_P(BelvisaFaceNumberTest, ReadsAWholeDataNumber) {
    const NumberCase& c = GetParam();
    EngineSession session(ScriptFor("faceNum", c.reply));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    QtMessageCapture debug;
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), c.expected);
    QStringList own;
    for (const QString& line : debug.lines()) {
        if (line.startsWith(QLatin1String("[apiFaceBeautyGetFaceNumber]"))) {
            own.append(line);
        }
    }
    // The bare tag line is expected in every case: the request writes it before it knows the
    // answer.
    QStringList expected{QStringLiteral("[apiFaceBeautyGetFaceNumber]")};
    if (c.debugLine != nullptr) {
        expected.append(QString::fromUtf8(c.debugLine));
    }
    // Compared as whole lists, so an extra, missing or reordered line fails.
    EXPECT_EQ(own, expected);
}

// The count must be a whole number that fits an int: 2.5, the text "3" and 3000000000 (above
// 2147483647) all return 0 yet still write "face num: 0", and -2 passes through; null data,
// another event or no event write nothing after the opening line.
INSTANTIATE_TEST_SUITE_P(
    Answers, BelvisaFaceNumberTest,
    testing::Values(
        NumberCase{"Three", R"({"event":"faceNum","data":3})", 3, "[apiFaceBeautyGetFaceNumber] face num: 3"},
        NumberCase{"CapitalEvent", R"({"event":"FACENUM","data":5})", 5, "[apiFaceBeautyGetFaceNumber] face num: 5"},
        NumberCase{"Fraction", R"({"event":"faceNum","data":2.5})", 0, "[apiFaceBeautyGetFaceNumber] face num: 0"},
        NumberCase{"Text", R"({"event":"faceNum","data":"3"})", 0, "[apiFaceBeautyGetFaceNumber] face num: 0"},
        NumberCase{"BeyondInt", R"({"event":"faceNum","data":3000000000})", 0,
                   "[apiFaceBeautyGetFaceNumber] face num: 0"},
        NumberCase{"Negative", R"({"event":"faceNum","data":-2})", -2, "[apiFaceBeautyGetFaceNumber] face num: -2"},
        NumberCase{"DataMissing", R"({"event":"faceNum"})", 0, "[apiFaceBeautyGetFaceNumber] face num: 0"},
        NumberCase{"DataNull", R"({"event":"faceNum","data":null})", 0, nullptr},
        NumberCase{"OtherEvent", R"({"event":"facePos","data":3})", 0, nullptr},
        NumberCase{"EventMissing", R"({"data":3})", 0, nullptr},
        NumberCase{"EmptyAnswer", nullptr, 0, "[apiFaceBeautyGetFaceNumber] face num get false"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// One answer to the export request and the number it should return.
struct ExportCase {
    const char* name;
    const char* reply;
    int expected;
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

class BelvisaExportImageTest : public testing::TestWithParam<ExportCase> {};

// The export request returns the answer's whole-number data; "ExPoRt" matches, while "exported"
// does not, so the event is compared whole, not as a prefix.
TEST_P(BelvisaExportImageTest, ReturnsTheDataOfAnExportAnswer) {
    const ExportCase& c = GetParam();
    EngineSession session(ScriptFor("export", c.reply));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautyExportImage("out", "face.png"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BelvisaExportImageTest,
    testing::Values(ExportCase{"Exact", R"({"event":"export","data":7})", 7},
                    ExportCase{"MixedCase", R"({"event":"ExPoRt","data":7})", 7},
                    ExportCase{"OtherEvent", R"({"event":"exported","data":7})", 0},
                    ExportCase{"Fraction", R"({"event":"export","data":7.5})", 0},
                    ExportCase{"DataNull", R"({"event":"export","data":null})", 0},
                    ExportCase{"EmptyAnswer", nullptr, 0}),
    [](const testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// Setting the image path returns 1 even when the engine answers with another event and null data.
TEST(BelvisaImagePathAnswer, AnyAnswerOrNoneGivesOne) {
    EngineSession session(ScriptFor("url", R"({"event":"nonsense","data":null})"));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    EXPECT_EQ(apiFaceBeautySetImagePath("a.png"), 1);
}

}  // namespace
