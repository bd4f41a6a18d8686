// Cutting the engine's byte stream into messages, read by read: counts and texts cut at any
// byte, stray digits between messages, and what drops the bytes kept.
#include "MessageFramer.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

QByteArray Framed(const QByteArray& text) {
    return QByteArray::number(text.size()) + text;
}

// Three answers whose counts have one, two and three digits.
const QByteArrayList kTexts{
    R"({"a":1})",
    R"({"data":1,"event":"faceNum","request_type":2})",
    R"({"data":1,"event":"faceNum","pad":")" + QByteArray(100, 'p') + R"(","request_type":2})",
};

QByteArray Stream() {
    QByteArray stream;
    for (const QByteArray& text : kTexts) {
        stream += Framed(text);
    }
    return stream;
}

struct Outcome {
    QByteArrayList messages;
    int strayDigits = 0;
    int drops = 0;  // NoCount and CountAboveLimit
};

Outcome Feed(const QByteArrayList& reads) {
    MessageFramer framer;
    Outcome outcome;
    for (const QByteArray& read : reads) {
        framer.addRead(read);
        for (QByteArray message;;) {
            const MessageFramer::Step step = framer.next(&message);
            if (step == MessageFramer::Step::Message) {
                outcome.messages.append(message);
            } else if (step == MessageFramer::Step::StrayDigits) {
                ++outcome.strayDigits;
            } else {
                outcome.drops += step == MessageFramer::Step::NeedMore ? 0 : 1;
                break;
            }
        }
    }
    return outcome;
}

// Feeds `stream` in three reads, cut at any two bytes (the first cut every `step` bytes):
// every cut gives `texts` and drops `strayDigits` runs of stray digits, and nothing else.
void ExpectAtAnyTwoCuts(const QByteArray& stream, const QByteArrayList& texts, int strayDigits, int step = 1) {
    for (int first = 1; first < stream.size(); first += step) {
        for (int second = first; second < stream.size(); ++second) {
            const Outcome outcome =
                Feed({stream.left(first), stream.mid(first, second - first), stream.mid(second)});
            ASSERT_EQ(outcome.messages, texts) << "cut at " << first << " and " << second;
            ASSERT_EQ(outcome.strayDigits, strayDigits) << "cut at " << first << " and " << second;
            ASSERT_EQ(outcome.drops, 0) << "cut at " << first << " and " << second;
        }
    }
}

TEST(MessageFramer, StreamCutAtAnyTwoBytesGivesEveryMessage) {
    ExpectAtAnyTwoCuts(Stream(), kTexts, 0);
}

TEST(MessageFramer, StrayDigitsBeforeEachMessageCostNone) {
    // A read of digits alone before each message, whose count may itself be cut after any of
    // its digits: the stray digits are dropped, every message arrives.
    for (int cut = 0; cut <= 3; ++cut) {
        QByteArrayList reads;
        for (const QByteArray& text : kTexts) {
            const QByteArray framed = Framed(text);
            reads.append("123");
            const int at = std::min(cut, framed.indexOf('{'));
            if (at > 0) {
                reads.append(framed.left(at));
            }
            reads.append(framed.mid(at));
        }
        const Outcome outcome = Feed(reads);
        EXPECT_EQ(outcome.messages, kTexts) << "count cut after digit " << cut;
        EXPECT_EQ(outcome.strayDigits, 3) << "count cut after digit " << cut;
        EXPECT_EQ(outcome.drops, 0);
    }
}

TEST(MessageFramer, DigitsReadOneByOneAreNotAllKept) {
    // An engine that sends digits and nothing else, a byte a read: only digits that may still
    // begin a count are kept, and the message after them arrives.
    MessageFramer framer;
    QByteArray message;
    for (int i = 0; i < 20000; ++i) {
        framer.addRead("1");
        while (framer.next(&message) == MessageFramer::Step::StrayDigits) {
        }
        ASSERT_LE(framer.rest().size(), 8) << "after " << i + 1 << " digits";
    }
    framer.addRead(Framed(kTexts[0]));
    MessageFramer::Step step = MessageFramer::Step::StrayDigits;
    while (step == MessageFramer::Step::StrayDigits) {
        step = framer.next(&message);
    }
    ASSERT_EQ(step, MessageFramer::Step::Message);
    EXPECT_EQ(message, kTexts[0]);
}

// Texts whose count, read without its first digit, would end at the "}" of an inner object:
// the shorter reading must never win over the real count.
const QByteArrayList kNestedTexts{
    R"({"a":{},"b":"cd"})",
    R"({"a":{},"b":")" + QByteArray(92, 'p') + R"("})",
};

TEST(MessageFramer, RealCountsAreNeverCutShortAtAnyTwoCuts) {
    QByteArray stream;
    for (const QByteArray& text : kNestedTexts) {
        ASSERT_EQ(text.left(7), R"({"a":{})");
        stream += Framed(text);
    }
    ASSERT_EQ(stream.left(3), "17{");
    ExpectAtAnyTwoCuts(stream, kNestedTexts, 0);
}

TEST(MessageFramer, StrayDigitsInTheReadOfTheNextCountCostNoMessage) {
    // Stray digits written together with the count after them, and the whole stream then cut
    // at any two bytes: the digits never join the count.
    QByteArray stream;
    const QByteArrayList texts = kTexts + kNestedTexts;
    for (const QByteArray& text : texts) {
        stream += "12" + Framed(text);
    }
    ExpectAtAnyTwoCuts(stream, texts, texts.size(), 3);
}

// A JSON object of exactly `length` bytes.
QByteArray TextOfLength(int length) {
    return R"({"p":")" + QByteArray(length - 8, 'p') + R"("})";
}

struct FramerCase {
    const char* name;
    QByteArrayList reads;
    QByteArrayList messages;
    int strayDigits;
    int drops;
};

void PrintTo(const FramerCase& c, std::ostream* out) { *out << c.name; }

class MessageFramerTest : public testing::TestWithParam<FramerCase> {};

TEST_P(MessageFramerTest, CutsTheReads) {
    const FramerCase& c = GetParam();
    const Outcome outcome = Feed(c.reads);
    EXPECT_EQ(outcome.messages, c.messages);
    EXPECT_EQ(outcome.strayDigits, c.strayDigits);
    EXPECT_EQ(outcome.drops, c.drops);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, MessageFramerTest,
    testing::Values(
        FramerCase{"TwoMessagesInOneRead", {R"(7{"a":1}7{"b":2})"}, {R"({"a":1})", R"({"b":2})"}, 0, 0},
        FramerCase{"StrayDigitsThenTheTextCutShort", {"99", R"(7{"a")", ":1}"}, {R"({"a":1})"}, 1, 0},
        FramerCase{"SevenStrayDigitsJoinedBeyondAnyCount", {"1234567", R"(7{"a":1})"}, {R"({"a":1})"}, 1, 0},
        FramerCase{"TwoReadsOfStrayDigits", {"12", "34", R"(7{"a":1})"}, {R"({"a":1})"}, 1, 0},
        FramerCase{"StrayDigitsInTheMessagesOwnRead", {R"(127{"a":1})"}, {R"({"a":1})"}, 1, 0},
        FramerCase{"TwoStrayDigitsBeforeATwoDigitCount", {"12" + Framed(TextOfLength(93))}, {TextOfLength(93)}, 1, 0},
        FramerCase{"ThreeStrayDigitsThenTwoMessages",
                   {"123" + Framed(TextOfLength(45)) + Framed(TextOfLength(130))},
                   {TextOfLength(45), TextOfLength(130)},
                   1,
                   0},
        FramerCase{"StrayDigitsInOneReadThenTheTextCutShort",
                   {"1293" + TextOfLength(93).left(50), TextOfLength(93).mid(50)},
                   {TextOfLength(93)},
                   1,
                   0},
        // The digits beyond any count's eight are stray too.
        FramerCase{"TenStrayDigitsBeforeACount", {"1234567890" + Framed(TextOfLength(45))}, {TextOfLength(45)}, 1, 0},
        FramerCase{"ReadingThatEndsAtAnInnerObject", {R"(917{"a":{},"b":"cd"})"}, {R"({"a":{},"b":"cd"})"}, 1, 0},
        // Leading zeros make no count: "07" is stray "0" and the count 7.
        FramerCase{"StrayZeroBeforeTheCount", {R"(07{"a":1})"}, {R"({"a":1})"}, 1, 0},
        // No reading makes a whole object: the count as written holds, a text that is no JSON.
        FramerCase{"TextThatIsNoJsonKeepsItsCount", {R"(5{abcd7{"a":1})"}, {"{abcd", R"({"a":1})"}, 0, 0},
        FramerCase{"CountAboveTheLimitWithNoWholeReading", {R"(2147483647{"data":0,"event":"faceNum"})", R"(7{"a":1})"},
                   {R"({"a":1})"}, 0, 1},
        FramerCase{"CountAboveTheLimitThenNoJson", {"2147483647{xxxxxxxx"}, {}, 0, 1},
        // Kept digits stay the count when the read after them is no message by itself.
        FramerCase{"CountWhoseTailIsNoWholeObject", {"1", R"(0{"a":"bc"})"}, {R"({"a":"bc"})"}, 0, 0},
        FramerCase{"NonDigitsAfterKeptDigits", {"12", R"(x{"a":1})"}, {}, 0, 1},
        FramerCase{"NineDigitsAlone", {"123456789"}, {}, 0, 1},
        // The last eight digits are kept: they may end with the next message's count.
        FramerCase{"DigitsBeyondAnyCountThenAMessage", {"1234567890123", R"(7{"a":1})"}, {R"({"a":1})"}, 1, 1},
        FramerCase{"CountOfZero", {R"(0{}7{"a":1})"}, {}, 0, 1},
        // A counted text may end in JSON white space: its count holds, not a shorter reading
        // that ends at the object's bracket; stray digits before it are still stray.
        FramerCase{"TextWithTrailingWhiteSpace", {R"(17{"a":1})" + QByteArray(10, ' ') + R"(7{"b":2})"},
                   {R"({"a":1})" + QByteArray(10, ' '), R"({"b":2})"}, 0, 0},
        FramerCase{"EveryKindOfTrailingWhiteSpace", {"12{\"a\":1} \t\n\r 7{\"b\":2}"},
                   {"{\"a\":1} \t\n\r ", R"({"b":2})"}, 0, 0},
        FramerCase{"StrayDigitsThenTextWithTrailingWhiteSpace",
                   {R"(517{"a":1})" + QByteArray(10, ' ') + R"(7{"b":2})"},
                   {R"({"a":1})" + QByteArray(10, ' '), R"({"b":2})"}, 1, 0},
        FramerCase{"TrailingWhiteSpaceInTheNextReads", {R"(17{"a":1} )", "    ", R"(     7{"b":2})"},
                   {R"({"a":1})" + QByteArray(10, ' '), R"({"b":2})"}, 0, 0}),
    [](const testing::TestParamInfo<FramerCase>& info) { return std::string(info.param.name); });

}  // namespace
