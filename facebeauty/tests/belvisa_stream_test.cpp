// The byte stream from the engine: answers cut into pieces, several messages in one write,
// messages to ignore, counts that end the handling of a read, and answers that never come.
#include "BelvisaApi.h"
#include "DebugCapture.h"
#include "EngineSession.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

using namespace std::chrono_literals;

namespace {

struct StreamCase {
    const char* name;
    const char* rule;  // the engine's rule for "faceNum" requests, whose answer says 3 by default
    int expected;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class BelvisaStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(BelvisaStreamTest, MatchesTheAnswerOfItsOwnRequest) {
    const StreamCase& c = GetParam();
    QJsonObject rule = QJsonDocument::fromJson(c.rule).object();
    if (!rule.contains(QStringLiteral("reply"))) {
        rule.insert(QStringLiteral("reply"), QJsonObject{{"event", "faceNum"}, {"data", 3}});
    }
    EngineSession session(QJsonObject{{"faceNum", rule}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), c.expected);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the host thread must not hang";
}

INSTANTIATE_TEST_SUITE_P(
    Framing, BelvisaStreamTest,
    testing::Values(
        StreamCase{"Whole", R"({})", 3},
        StreamCase{"CutInsideTheCount", R"({"splitAt":[1]})", 3},
        StreamCase{"CutBeforeTheText", R"({"splitAt":[2]})", 3},
        StreamCase{"CutInManyPieces", R"({"splitAt":[1,3,10,30,60]})", 3},
        StreamCase{"AfterAnAnswerWithAnUnknownUuid",
                   R"({"before":[{"request_type":2,"uuid":"{00000000-0000-0000-0000-000000000000}",)"
                   R"("event":"faceNum","data":9}]})",
                   3},
        StreamCase{"AfterARequestAndAnEventWithItsUuid",
                   R"({"before":[{"request_type":1,"uuid":"%UUID%","event":"faceNum","data":9},)"
                   R"({"request_type":3,"uuid":"%UUID%","event":"faceNum","data":8}]})",
                   3},
        StreamCase{"FirstOfTwoAnswersInOneWriteCounts",
                   R"({"before":[{"request_type":2,"uuid":"%UUID%","event":"faceNum","data":9}]})", 9},
        StreamCase{"CountOfZeroEndsTheRead", R"({"before":["0{}"],"close":true})", 0},
        StreamCase{"UnreadableCountEndsTheRead", R"({"before":["x2{}"],"close":true})", 0},
        StreamCase{"AfterTextThatIsNoJson", R"({"before":["5{abcd"]})", 3},
        StreamCase{"Delayed", R"({"delayMs":500})", 3},
        StreamCase{"ConnectionClosedWithoutAnswer", R"({"noAnswer":true,"close":true})", 0},
        StreamCase{"EngineEndsMidRequest", R"({"exit":true})", 0}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(BelvisaStream, AnswerThatNeverComesIsGivenUpWithTheEmptyAnswer) {
    EngineSession session(QJsonObject{{"faceNum", QJsonObject{{"noAnswer", true}}}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    DebugCapture debug;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 29s);
    EXPECT_LT(waited, 40s);
    EXPECT_TRUE(debug.contains(QStringLiteral("[apiFaceBeautyGetFaceNumber] face num get false")));
    // The connection still serves later requests.
    EXPECT_EQ(apiFaceBeautyGetFacePosition(2).left, 8.0f);
}

}  // namespace
