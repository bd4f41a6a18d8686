// Checks the message framer against a model, "every counted text comes out whole and in order",
// over random streams: JSON objects of random members (strings full of brackets, quotes, digits
// and white space; nested objects and arrays), compact or followed by JSON white space within
// their count, some after stray digits, cut into random reads. A read never ends right at the
// closing bracket of a text that has white space after its object, the one cut the framer does
// not cover; every stream ends with a compact message, the byte after which a text with white
// space after stray digits is taken. Prints the streams that came out otherwise, then the
// figures; ends with 1 when any did.
//   message_framer_fuzz [streams] [seed]
#include "MessageFramer.h"

#include <QByteArrayList>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

namespace {

std::mt19937_64 g_random;

int Below(int bound) {
    return static_cast<int>(g_random() % static_cast<unsigned>(bound));
}

QString RandomString() {
    static const char kLetters[] = "ab{}[]\":,0123456789 \\x\t";
    QString text;
    for (int i = Below(12); i > 0; --i) {
        text += QLatin1Char(kLetters[Below(sizeof kLetters - 1)]);
    }
    if (Below(10) == 0) {
        text += QString::fromUtf8("\xe7\xbe\x8e");  // three bytes in UTF-8
    }
    return text;
}

QJsonValue RandomValue(int depth) {
    switch (Below(depth > 2 ? 3 : 5)) {
    case 0:
        return Below(100000) - 500;
    case 1:
        return RandomString();
    case 2:
        return Below(2) == 0;
    case 3: {
        QJsonObject object;
        for (int i = Below(4); i > 0; --i) {
            object.insert(RandomString(), RandomValue(depth + 1));
        }
        return object;
    }
    default: {
        QJsonArray array;
        for (int i = Below(4); i > 0; --i) {
            array.append(RandomValue(depth + 1));
        }
        return array;
    }
    }
}

struct Stream {
    QByteArray bytes;
    QByteArrayList texts;
    std::set<int> uncoveredCuts;  // offsets right after the bracket of a text with white space
};

Stream RandomStream() {
    Stream stream;
    for (int message = Below(4); message >= 0; --message) {
        QJsonObject object;
        for (int i = Below(5); i > 0; --i) {
            object.insert(RandomString(), RandomValue(0));
        }
        QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
        const int objectBytes = text.size();
        if (Below(3) == 0) {
            static const char kBlanks[] = " \t\r\n";
            for (int i = 1 + Below(12); i > 0; --i) {
                text += kBlanks[Below(4)];
            }
        }
        if (Below(3) == 0) {
            for (int i = 1 + Below(4); i > 0; --i) {
                stream.bytes += static_cast<char>('0' + Below(10));
            }
        }
        stream.bytes += QByteArray::number(text.size());
        if (text.size() > objectBytes) {
            stream.uncoveredCuts.insert(stream.bytes.size() + objectBytes);
        }
        stream.bytes += text;
        stream.texts += text;
    }
    stream.bytes += R"(7{"z":0})";
    stream.texts += R"({"z":0})";
    return stream;
}

QByteArrayList Framed(const Stream& stream) {
    MessageFramer framer;
    QByteArrayList messages;
    for (int at = 0; at < stream.bytes.size();) {
        int length = 1 + Below(std::min(40, stream.bytes.size() - at));
        while (stream.uncoveredCuts.count(at + length) != 0 && at + length < stream.bytes.size()) {
            ++length;
        }
        framer.addRead(stream.bytes.mid(at, length));
        at += length;
        for (QByteArray message;;) {
            const MessageFramer::Step step = framer.next(&message);
            if (step == MessageFramer::Step::Message) {
                messages += message;
            } else if (step != MessageFramer::Step::StrayDigits) {
                break;
            }
        }
    }
    return messages;
}

}  // namespace

int main(int argc, char* argv[]) {
    const long streams = argc > 1 ? std::atol(argv[1]) : 100000;
    g_random.seed(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    long bytes = 0;
    long mismatches = 0;
    for (long i = 0; i < streams; ++i) {
        const Stream stream = RandomStream();
        bytes += stream.bytes.size();
        if (Framed(stream) != stream.texts && ++mismatches <= 5) {
            std::printf("mismatch: %s\n", stream.bytes.constData());
        }
    }
    std::printf("%ld streams, %ld bytes, %ld mismatches\n", streams, bytes, mismatches);
    return mismatches == 0 ? 0 : 1;
}
