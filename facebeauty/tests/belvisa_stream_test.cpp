// The byte stream from the engine: answers cut into pieces, several messages in one write,
// messages to ignore, counts that end the handling of a read, counts beyond any message,
// stray digits, bursts of messages, and answers that never come.
#include "BelvisaApi.h"
#include "EngineSession.h"
#include "QtMessageCapture.h"
#include "ShortWaits.h"

#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>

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

// An answer whose count has four digits, cut into two writes after each digit in turn:
// the digits that end a read are part of a count, and every answer still arrives.
class BelvisaCountCutTest : public testing::TestWithParam<int> {};

TEST_P(BelvisaCountCutTest, EveryAnswerArrives) {
    const QJsonObject reply{{"event", "faceNum"}, {"data", 3}, {"pad", QString(1100, QLatin1Char('p'))}};
    EngineSession session(QJsonObject{{"faceNum", QJsonObject{{"reply", reply}, {"splitAt", QJsonArray{GetParam()}}}}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    for (int request = 0; request < 3; ++request) {
        EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 3) << "request " << request;
    }
    ASSERT_EQ(session.receivedFrames().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Framing, BelvisaCountCutTest, testing::Range(1, 5),
                         [](const testing::TestParamInfo<int>& info) {
                             return "AfterDigit" + std::to_string(info.param);
                         });

struct StrayDigitsCase {
    const char* name;
    const char* rule;  // the engine's rule for the first request, "faceNum"
};

void PrintTo(const StrayDigitsCase& c, std::ostream* out) { *out << c.name; }

class BelvisaStrayDigitsTest : public testing::TestWithParam<StrayDigitsCase> {};

TEST_P(BelvisaStrayDigitsTest, CostNoAnswer) {
    // Digits that end a read by themselves, and no answer behind them: they are no count, so
    // the answer of the next read, and every later one, arrives at once.
    const StrayDigitsCase& c = GetParam();
    EngineSession session(QJsonObject{{"faceNum", QJsonDocument::fromJson(c.rule).object()}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1) << "the answer right after the stray digits";
    EXPECT_EQ(apiFaceBeautyGetFacePosition(2).left, 8.0f);
    EXPECT_EQ(apiFaceBeautyExportImage("out", "face.png"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "no request waits for its answer time";
}

INSTANTIATE_TEST_SUITE_P(
    Framing, BelvisaStrayDigitsTest,
    testing::Values(StrayDigitsCase{"ThenAWholeAnswer", R"({"floodHead":"123","pauseMs":200})"},
                    StrayDigitsCase{"ThenAnAnswerCutInItsCount", R"({"floodHead":"123","pauseMs":200,"splitAt":[1]})"},
                    StrayDigitsCase{"ThenAnAnswerCutInItsText", R"({"floodHead":"123","pauseMs":200,"splitAt":[20]})"},
                    StrayDigitsCase{"SevenThenAWholeAnswer", R"({"floodHead":"1234567","pauseMs":200})"},
                    // Written together with the answer: nothing but the digits' reading tells them apart.
                    StrayDigitsCase{"InTheAnswersOwnWrite", R"({"before":["12"]})"},
                    StrayDigitsCase{"ThreeInTheAnswersOwnWrite", R"({"before":["123"]})"},
                    StrayDigitsCase{"InTheAnswersOwnWriteCutInItsText", R"({"before":["123"],"splitAt":[30],"pauseMs":200})"}),
    [](const testing::TestParamInfo<StrayDigitsCase>& info) { return std::string(info.param.name); });

TEST(BelvisaStream, AnswerThatNeverComesIsGivenUpWithTheEmptyAnswer) {
    EngineSession session(QJsonObject{{"faceNum", QJsonObject{{"noAnswer", true}}}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    QtMessageCapture debug;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 0);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, short_waits::kAnswer - 100ms);
    EXPECT_LT(waited, short_waits::kAnswer + 5s);
    EXPECT_TRUE(debug.contains(QStringLiteral("[apiFaceBeautyGetFaceNumber] face num get false")));
    // The connection still serves later requests.
    EXPECT_EQ(apiFaceBeautyGetFacePosition(2).left, 8.0f);
}

struct DiscardCase {
    const char* name;
    const char* head;   // written wholly before the answer to the first request, and a pause
    int megabytesAfter;  // then this many megabytes of "x"
};

void PrintTo(const DiscardCase& c, std::ostream* out) { *out << c.name; }

// The most memory that the process has held so far.
qint64 PeakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

// Under AddressSanitizer every large allocation is mapped and unmapped afresh, and tracing a
// flood allocates for each read: it takes several times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFloodSlowdown = 3;
#else
constexpr int kFloodSlowdown = 1;
#endif

// Follows the library's trace of what it reads, as the flood goes by: the "x" bytes it has
// read and its lines saying that it discards a read. The library drops the rest of a read
// after a count above the limit, so an answer read together with the end of the flood would be
// dropped with it: the engine answers only once the file `trigger` exists, which is made once
// the library has read the whole flood.
class FloodWatch {
public:
    FloodWatch(const QString& trigger, qint64 floodBytes) : m_trigger(trigger), m_floodBytes(floodBytes) {
        s_watch = this;
        qInstallMessageHandler(&FloodWatch::handle);
    }
    ~FloodWatch() {
        qInstallMessageHandler(nullptr);
        s_watch = nullptr;
    }
    FloodWatch(const FloodWatch&) = delete;
    FloodWatch& operator=(const FloodWatch&) = delete;

    int discardLines() const { return m_discardLines.load(); }

private:
    // On the worker thread, which handles one read at a time.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        FloodWatch* const watch = s_watch;
        if (message.startsWith(QStringLiteral("receiveData discards"))) {
            ++watch->m_discardLines;
        } else if (message.startsWith(QStringLiteral("receiveData "))) {
            watch->m_readBytes += message.count(QLatin1Char('x'));
        }
        if (watch->m_discardLines > 0 && watch->m_readBytes == watch->m_floodBytes && !watch->m_triggered) {
            watch->m_triggered = true;
            QFile(watch->m_trigger).open(QIODevice::WriteOnly);
        }
    }

    static inline FloodWatch* s_watch = nullptr;
    const QString m_trigger;
    const qint64 m_floodBytes;
    std::atomic<int> m_discardLines{0};
    qint64 m_readBytes = 0;
    bool m_triggered = false;
};

class BelvisaDiscardTest : public testing::TestWithParam<DiscardCase> {};

TEST_P(BelvisaDiscardTest, ReadIsDiscardedAndLaterAnswersArrive) {
    // A count that no message may have must neither hold the bytes that follow it nor make
    // the library wait for gigabytes: that read is dropped and the connection goes on.
    const DiscardCase& c = GetParam();
    // Every read is traced whole while debug lines are captured: the flood takes seconds.
    const short_waits::LongerAnswerWait longer(30s * kFloodSlowdown);
    const QTemporaryDir triggerFolder;
    const QString trigger = triggerFolder.filePath(QStringLiteral("answer-now"));
    const qint64 floodBytes = c.megabytesAfter * 1048576LL;
    const QJsonObject rule{{"floodHead", c.head},
                           {"floodBytes", static_cast<double>(floodBytes)},
                           {"pauseMs", 0},
                           {"answerWhen", trigger}};
    EngineSession session(QJsonObject{{"faceNum", rule}});
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    const FloodWatch watch(trigger, floodBytes);
    const qint64 peakBefore = PeakMemoryKiB();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    EXPECT_EQ(apiFaceBeautyGetFacePosition(2).left, 8.0f);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s * kFloodSlowdown);
    EXPECT_LT(PeakMemoryKiB() - peakBefore, 64 * 1024) << "the bytes after the count are not kept";
    EXPECT_EQ(watch.discardLines(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BelvisaDiscardTest,
    testing::Values(DiscardCase{"LargestInt", R"(2147483647{"data":0,"event":"faceNum","request_type":2})", 0},
                    DiscardCase{"OneAboveTheLargestMessage", R"(67108865{"data":0})", 0},
                    DiscardCase{"DigitsBeyondAnyCount", "999999999999999999999999", 0},
                    DiscardCase{"LargestIntThenData", "2147483647{", 96}),
    [](const testing::TestParamInfo<DiscardCase>& info) { return std::string(info.param.name); });

// Drops every debug line while it lives, as a host without a debugger does.
class DebugDropped {
public:
    DebugDropped() : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
    ~DebugDropped() { qInstallMessageHandler(m_previous); }
    DebugDropped(const DebugDropped&) = delete;
    DebugDropped& operator=(const DebugDropped&) = delete;

private:
    QtMessageHandler m_previous;
};

QJsonObject BurstBeforeFaceNum(int messages) {
    const QJsonObject event{{"request_type", 3}, {"event", "refresh"}, {"data", 0}};
    return {{"faceNum", QJsonObject{{"before", QJsonArray{event}}, {"beforeTimes", messages}}}};
}

TEST(BelvisaStream, AnswerBehindABurstInOneWriteArrivesInTime) {
    // 20,000 messages and the answer in one write: the cost of a read must grow with its
    // length, not with its square, debug lines included.
    EngineSession session(BurstBeforeFaceNum(20000));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    DebugDropped dropped;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(BelvisaStream, TraceOfTheRestOfAReadIsCapped) {
    EngineSession session(BurstBeforeFaceNum(300));
    ASSERT_EQ(apiFaceBeautyStartEXE(0, 0, 0, 320, 240), 1);
    QtMessageCapture debug;
    EXPECT_EQ(apiFaceBeautyGetFaceNumber(), 1);
    const QStringList traces = debug.lines().filter(QRegularExpression(QStringLiteral("^receiveData ")));
    ASSERT_GE(traces.size(), 301) << "each read, and the rest after each of its messages but the last";
    // Only the reads themselves are traced whole; the rest after a message shows its first
    // bytes and its length.
    int whole = 0;
    for (const QString& trace : traces) {
        whole += trace.size() > 300 ? 1 : 0;
    }
    EXPECT_LE(whole, 2);
    EXPECT_TRUE(traces[1].startsWith(QStringLiteral("receiveData \"45{"))) << traces[1].toStdString();
    EXPECT_TRUE(traces[1].contains(QRegularExpression(QStringLiteral(" \\d+ bytes$")))) << traces[1].toStdString();
}

}  // namespace
