// What the library puts on the wire: the exact compact JSON of every export, its byte count,
// key order and the request uuids, as the engine stand-in received them over TCP.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "QtMessageCapture.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>

using namespace std::chrono_literals;

namespace {

struct EventCase {
    const char* name;
    std::function<int()> call;
    const char* text;       // the JSON text that must reach the engine
    const char* debugLine;  // the export's own debug line, or null
};

// Gives googletest a printer for a parameter, so a failing case shows its name and not the raw
// bytes of the struct with its std::function.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class BelvisaEventMessageTest : public testing::TestWithParam<EventCase> {};

TEST_P(BelvisaEventMessageTest, ReachesTheEngineExactlyAndReturnsOne) {
    const EventCase& c = GetParam();
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    QtMessageCapture debug;
    EXPECT_EQ(c.call(), 1);
    // A request after the event: the worker thread keeps their order, so once it is answered
    // the event has reached the engine.
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    // Exactly two frames: the event and then the faceNum request that followed it; only the first
    // is compared.
    const QByteArrayList frames = session.receivedFrames();
    ASSERT_EQ(frames.size(), 2);
    // Compared byte for byte, so the keys must come in the order of the expected texts and without
    // spaces.
    EXPECT_EQ(FrameText(frames[0]), QByteArray(c.text));
    // SetParent has no debug line to look for, so its case passes null and skips this check.
    if (c.debugLine != nullptr) {
        EXPECT_TRUE(debug.contains(QString::fromUtf8(c.debugLine))) << debug.lines().join('\n').toStdString();
    }
}

// The name lambda makes each case's name its test name, for example SetBlur; SetFaceParameter's
// text is split over adjacent raw strings, which join into one, and its first argument, 2, appears
// as "index".
INSTANTIATE_TEST_SUITE_P(
    AllEvents, BelvisaEventMessageTest,
    testing::Values(
        EventCase{"SetWindowSize", [] { return apiFaceBeautySetWindowSize(10, 20, 640, 480); },
                  R"({"data":{"height":480,"width":640,"x":10,"y":20},"event":"SetSize","request_type":3})", "640 480"},
        EventCase{"SetWindowSite", [] { return apiFaceBeautySetWindowSite(-5, 7); },
                  R"({"data":{"x":-5,"y":7},"event":"SetSite","request_type":3})", "-5 7"},
        EventCase{"RefreshWindow", [] { return apiFaceBeautyRefreshWindow(); },
                  R"({"data":0,"event":"refresh","request_type":3})", "[apiFaceBeautyRefreshWindow] refresh"},
        EventCase{"SetBlur", [] { return apiFaceBeautySetBeautyBlurIntensity(35); },
                  R"({"data":35,"event":"Blur","request_type":3})", "[apiFaceBeautySetBeautyBlurIntensity] 35"},
        EventCase{"SetBright", [] { return apiFaceBeautySetBeautyBrightIntensity(-7); },
                  R"({"data":-7,"event":"Bright","request_type":3})", "[apiFaceBeautySetBeautyBrightIntensity] -7"},
        EventCase{"SetParent", [] { return apiFaceBeautySetParent(-123456); },
                  R"({"data":-123456,"event":"setParent","request_type":3})", nullptr},
        EventCase{"SetFaceParameter",
                  [] { return apiFaceBeautySetFaceParameter(2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13); },
                  R"({"data":{"chinHeight":3,"chinWidth":2,"eyeDistance":7,"eyeHeight":5,"eyeSlant":6,)"
                  R"("eyeWidth":4,"faceWidth":1,"lipLower":12,"lipUpper":11,"mouthWidth":10,"noseHeight":9,)"
                  R"("noseWidth":8,"smile":13},"event":"faceParameter","index":2,"request_type":3})",
                  "Belvisa 13"}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// A request's text is fixed up to its "uuid" key, and the value that follows differs on every
// call, so each case gives only that fixed prefix.
struct RequestCase {
    const char* name;
    std::function<void()> call;
    const char* textBeforeUuid;  // the request's text up to its "uuid" value
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class BelvisaRequestMessageTest : public testing::TestWithParam<RequestCase> {};

// Calling twice gives two frames from one connection, which lets the test compare the uuids of two
// requests.
TEST_P(BelvisaRequestMessageTest, CarriesItsObjectKindAndAFreshUuidLast) {
    const RequestCase& c = GetParam();
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    c.call();
    c.call();
    const QByteArrayList frames = session.receivedFrames();
    ASSERT_EQ(frames.size(), 2);
    // Anchored at both ends: a quoted, braced, lowercase uuid followed by the object's closing
    // brace, which holds only if "uuid" is the last key.
    const QRegularExpression uuidForm(QStringLiteral(
        R"(^"\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}"\}$)"));
    QSet<QByteArray> uuids;
    for (const QByteArray& frame : frames) {
        // FrameText checks the count: the UTF-8 byte length, not the number of letters.
        const QByteArray text = FrameText(frame);
        const QByteArray prefix(c.textBeforeUuid);
        ASSERT_TRUE(text.startsWith(prefix)) << text.constData();
        const QByteArray uuid = text.mid(prefix.size());
        EXPECT_TRUE(uuidForm.match(QString::fromUtf8(uuid)).hasMatch()) << uuid.constData();
        // A uuid's 36 characters plus 2 braces make 38, and the 2 quotes and the closing brace add
        // 3.
        EXPECT_EQ(uuid.size(), 38 + 3);  // the braced uuid in quotes, and the closing brace
        uuids.insert(uuid);
    }
    // The set keeps each value once, so a size of 2 means the two calls sent different uuids.
    EXPECT_EQ(uuids.size(), 2) << "every request has its own uuid";
}

// A null image path must go out as an empty string, and the letters outside ASCII must appear
// unescaped in the text that the engine receives.
INSTANTIATE_TEST_SUITE_P(
    AllRequests, BelvisaRequestMessageTest,
    testing::Values(
        RequestCase{"SetImagePathWithChineseLetters", [] { apiFaceBeautySetImagePath("C:/图片/脸.png"); },
                    R"({"data":"C:/图片/脸.png","event":"url","request_type":1,"uuid":)"},
        RequestCase{"SetImagePathNull", [] { apiFaceBeautySetImagePath(nullptr); },
                    R"({"data":"","event":"url","request_type":1,"uuid":)"},
        RequestCase{"ExportImage", [] { apiFaceBeautyExportImage("D:/out/été", "名字.jpg"); },
                    R"({"data":{"name":"名字.jpg","path":"D:/out/été"},"event":"export","request_type":1,"uuid":)"},
        RequestCase{"GetFaceNumber", [] { apiFaceBeautyGetFaceNumber(); },
                    R"({"data":0,"event":"faceNum","request_type":1,"uuid":)"},
        RequestCase{"GetFacePosition", [] { apiFaceBeautyGetFacePosition(-3); },
                    R"({"data":-3,"event":"facePos","request_type":1,"uuid":)"}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The engine holds its answer to "url" for 300 ms, so a call that returned earlier would not have
// waited for the answer.
TEST(BelvisaRequestDebugLines, ImagePathIsQuotedAndEndsAfterTheAnswer) {
    EngineSession session(QJsonObject{{"url", QJsonObject{{"delayMs", 300}}}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    QtMessageCapture debug;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautySetImagePath("a/b.png"), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms) << "returns only after the answer";
    const QStringList lines = debug.lines();
    // indexOf gives -1 for a missing line, so first being at least 0 and last being greater than
    // first means both lines appeared, in this order.
    const int first = lines.indexOf(QStringLiteral("[apiFaceBeautySetImagePath] set image path: \"a/b.png\""));
    const int last = lines.indexOf(QStringLiteral("[apiFaceBeautySetImagePath] set image path end"));
    EXPECT_GE(first, 0) << lines.join('\n').toStdString();
    EXPECT_GT(last, first);
}

// Only the line with the quoted path is looked for; nothing here checks which other lines the
// export writes.
TEST(BelvisaRequestDebugLines, ExportImageShowsOnlyThePath) {
    EngineSession session;
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    QtMessageCapture debug;
    EXPECT_EQ(apiFaceBeautyExportImage("out/x", "name.png"), 1);
    EXPECT_TRUE(debug.contains(QStringLiteral("[apiFaceBeautyExportImage] export image: \"out/x\"")))
        << debug.lines().join('\n').toStdString();
}

}  // namespace
