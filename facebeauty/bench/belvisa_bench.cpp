// Throughput of the library against the engine stand-in: requests per second through
// apiFaceBeautyGetFaceNumber and events per second through apiFaceBeautyRefreshWindow, beside
// a plain blocking-socket ping-pong with the same framing on a second connection to the same
// engine in the same run. Ends with 1 when an answer was missing or the ping-pong did not run: a
// rate of requests that were never answered would measure nothing.
#include "BelvisaApi.h"
#include "UniqueFd.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRequests = 20000;
constexpr int kEvents = 200000;

using Clock = std::chrono::steady_clock;

double PerSecond(int count, Clock::duration elapsed) {
    return count / std::chrono::duration<double>(elapsed).count();
}

// Round trips, each timed by itself: the median says what one call costs, free of the few
// that the scheduler stretched.
class RoundTrips {
public:
    RoundTrips() { m_microseconds.reserve(kRequests); }
    template <typename Call>
    bool time(Call call) {
        const auto started = Clock::now();
        const bool ok = call();
        m_microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
        return ok;
    }
    double medianMicroseconds() {
        if (m_microseconds.empty()) {
            return 0;
        }
        const auto middle = m_microseconds.begin() + static_cast<std::ptrdiff_t>(m_microseconds.size() / 2);
        std::nth_element(m_microseconds.begin(), middle, m_microseconds.end());
        return *middle;
    }

private:
    std::vector<double> m_microseconds;
};

bool WriteAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// Reads one count-prefixed message; `pending` keeps bytes that belong to the next one.
bool ReadMessage(int fd, QByteArray& pending) {
    char chunk[4096];
    for (;;) {
        const int brace = pending.indexOf('{');
        if (brace > 0) {
            const int count = pending.left(brace).toInt();
            if (pending.size() - brace >= count) {
                pending.remove(0, brace + count);
                return true;
            }
        }
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n <= 0) {
            return false;
        }
        pending.append(chunk, static_cast<int>(n));
    }
}

// The same request/answer exchange over a blocking socket, without threads or queues: the
// median round trip in microseconds, 0 when the exchange failed.
double PlainPingPong() {
    const UniqueFd connection(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(56565);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return 0;
    }
    const int on = 1;
    setsockopt(connection.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const QByteArray text =
        R"({"data":0,"event":"faceNum","request_type":1,"uuid":"{6a1f0d2c-3b4e-4c5d-8e6f-7a8b9c0d1e2f}"})";
    const QByteArray message = QByteArray::number(text.size()) + text;
    QByteArray pending;
    RoundTrips trips;
    for (int i = 0; i < kRequests; ++i) {
        const int fd = connection.get();
        if (!trips.time([&] { return WriteAll(fd, message) && ReadMessage(fd, pending); })) {
            return 0;
        }
    }
    return trips.medianMicroseconds();
}

}  // namespace

int main() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("BELVISAHOST_SCRIPT");
    qunsetenv("BELVISAHOST_JOURNAL");
    // Debug output off, as a host turns it off: debug lines would measure the terminal, and
    // text that nobody reads should cost nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    if (!folder.isValid() || !QFile::link(QStringLiteral(BELVISAHOST_DIR), folder.filePath(QStringLiteral("player"))) ||
        !QDir::setCurrent(folder.path())) {
        std::fprintf(stderr, "belvisa_bench: cannot prepare the engine folder\n");
        return 1;
    }
    apiFaceBeautyStartEXE(0, 0, 0, 640, 480);
    if (apiFaceBeautyGetFaceNumber() != 1) {
        std::fprintf(stderr, "belvisa_bench: the engine does not answer\n");
        apiFaceBeautyCloseEXE();
        return 1;
    }

    RoundTrips trips;
    int answered = 0;
    for (int i = 0; i < kRequests; ++i) {
        answered += trips.time([] { return apiFaceBeautyGetFaceNumber() == 1; }) ? 1 : 0;
    }
    const double requestMedian = trips.medianMicroseconds();

    const auto started = Clock::now();
    for (int i = 0; i < kEvents; ++i) {
        apiFaceBeautyRefreshWindow();
    }
    // answered only after every event before it has been written
    const bool eventsWritten = apiFaceBeautyGetFaceNumber() == 1;
    const double events = PerSecond(kEvents, Clock::now() - started);

    const double plain = PlainPingPong();
    apiFaceBeautyCloseEXE();
    QDir::setCurrent(previous);

    std::printf("library request round trip (apiFaceBeautyGetFaceNumber): median %.1f us, %d of %d answered\n",
                requestMedian, answered, kRequests);
    std::printf("library events (apiFaceBeautyRefreshWindow):   %.0f per second\n", events);
    std::printf("plain blocking-socket round trip:             median %.1f us\n", plain);
    std::printf("library round trip / plain round trip:        %.2f\n", plain > 0 ? requestMedian / plain : 0.0);
    // A run that measured nothing must not pass for a figure.
    if (answered != kRequests || !eventsWritten || plain <= 0) {
        std::fprintf(stderr, "belvisa_bench: %d of %d requests answered%s%s: no figure\n", answered, kRequests,
                     eventsWritten ? "" : ", the request after the events unanswered",
                     plain > 0 ? "" : ", the plain round trip failed");
        return 1;
    }
    return 0;
}
