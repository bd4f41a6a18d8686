// Cost per byte of cutting the engine's stream into messages: many small messages in one read,
// alone and each after stray digits; one large message in reads of several sizes; digits one a read.
// Run by hand: build/native/bench/message_framer_bench
#include "MessageFramer.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>

namespace {

QByteArray Framed(const QByteArray& text) {
    return QByteArray::number(text.size()) + text;
}

QByteArray TextOfLength(int length) {
    return R"({"p":")" + QByteArray(length - 8, 'p') + R"("})";
}

// Feeds `stream` in reads of `readSize` bytes and prints the time per byte and the messages.
void Measure(const char* what, const QByteArray& stream, int readSize) {
    MessageFramer framer;
    int messages = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int from = 0; from < stream.size(); from += readSize) {
        framer.addRead(stream.mid(from, readSize));
        QByteArray message;
        for (MessageFramer::Step step = framer.next(&message); step == MessageFramer::Step::Message ||
                                                               step == MessageFramer::Step::StrayDigits;
             step = framer.next(&message)) {
            messages += step == MessageFramer::Step::Message ? 1 : 0;
        }
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - started;
    std::printf("%-52s %10d bytes in reads of %8d: %7.2f ns a byte, %d messages\n", what,
                static_cast<int>(stream.size()), readSize, took.count() / stream.size(), messages);
}

}  // namespace

int main() {
    QByteArray plain;
    QByteArray small;
    for (int i = 0; i < 100000; ++i) {
        plain += Framed(TextOfLength(45));
        small += "12" + Framed(TextOfLength(45));
    }
    Measure("45-byte messages", plain, plain.size());
    Measure("45-byte messages", plain, 64 * 1024);
    Measure("45-byte messages after stray digits", small, small.size());
    Measure("45-byte messages after stray digits", small, 64 * 1024);
    const QByteArray large = Framed(TextOfLength(16 * 1024 * 1024));
    Measure("a 16 MiB message", large, 64 * 1024);
    Measure("a 16 MiB message", large, 1024);
    Measure("a 16 MiB message after the stray digit 9", "9" + large, 64 * 1024);
    const QByteArray nested = Framed(R"({"a":{},"b":")" + QByteArray(1024 * 1024 - 16, 'p') + R"("})");
    Measure("a 1 MiB message whose shorter readings end early", nested, 64);
    Measure("digits alone", QByteArray(1000000, '7'), 1);
    return 0;
}
