// Belvisahost: the face-beauty engine's stand-in. It takes the start arguments (parent window,
// x, y, width, height), listens on the local engine port, journals what it receives and
// answers requests, by default or as a script says. BELVISAHOST_LISTEN_DELAY_MS makes it
// slow to come up; BELVISAHOST_READ_WHEN names a file before whose
// existence no connection reads; BELVISAHOST_BUSY_THREADS starts that many threads that keep
// a processor busy until the end, as a real engine's many threads make its end take time.
#include "EngineServer.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <thread>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    EngineServer server;
    server.journal().append("arguments " + QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toUtf8());
    const int busyThreads = qEnvironmentVariableIntValue("BELVISAHOST_BUSY_THREADS");
    for (int i = 0; i < busyThreads; ++i) {
        std::thread([] {
            for (volatile unsigned long spins = 0;; spins = spins + 1) {
            }
        }).detach();
    }
    QThread::msleep(static_cast<unsigned long>(qEnvironmentVariableIntValue("BELVISAHOST_LISTEN_DELAY_MS")));
    if (!server.listen()) {
        std::fprintf(stderr, "Belvisahost: port 56565 is in use\n");
        return 1;
    }
    return application.exec();
}
