#include "EngineProcess.h"

#include "LibraryThreads.h"

#include <QMetaObject>
#include <QProcess>

namespace {

// How long ending an engine waits for it: it was sent SIGKILL (or its Windows equivalent).
constexpr int kEndWaitMs = 5000;
// How long a close call lets the engine end after its channels are closed.
constexpr int kCloseWaitMs = 1000;

}  // namespace

EngineProcess::EngineProcess() {
    m_context.moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, [] { library_threads::MarkOwn(); });
}

EngineProcess::~EngineProcess() {
    if (m_stopRequested) {
        // The thread was ended (or is ending) without the object's clean-up. Once it has ended it
        // runs once more, only to end the process and delete its object where it was made. That
        // happens as it starts, before its event loop, which is told to end at once: this late
        // no loop may be able to take a call, and a call queued to one that cannot would wait
        // for ever. A launch after the stop may have started the thread anew: its loop ends too.
        m_thread.quit();
        m_thread.wait();
        if (m_process != nullptr) {
            QObject::connect(&m_thread, &QThread::started, [this] { endProcess(); });
            m_thread.start(QThread::InheritPriority);
            m_thread.quit();
            m_thread.wait();
        }
        return;
    }
    // Every wait here is bounded: the call queued to the thread waits for the process at most
    // kCloseWaitMs and kEndWaitMs, and the thread ends after it.
    close();
    m_thread.quit();
    m_thread.wait();
}

template <typename Result, typename Operation>
Result EngineProcess::runOnThread(Operation operation) {
    // Started on first use, not when the library's object is made: the thread's event loop
    // needs the application object, which the first start call makes.
    std::call_once(m_threadStarted, [this] { m_thread.start(QThread::InheritPriority); });
    Result result{};
    if (!m_thread.isRunning()) {
        return result;  // stopped by the end of the host process: nothing would run the call
    }
    QMetaObject::invokeMethod(&m_context, std::move(operation), Qt::BlockingQueuedConnection, &result);
    return result;
}

qint64 EngineProcess::launch(const QString& program, const QStringList& arguments) {
    return runOnThread<qint64>([this, program, arguments] {
        if (m_process != nullptr && m_process->state() != QProcess::NotRunning) {
            // Usually ended by the termination by name already, unnoticed as yet.
            m_process->kill();
            m_process->waitForFinished(kEndWaitMs);
        }
        m_process = std::make_unique<QProcess>();
        m_process->start(program, arguments);
        return m_process->processId();
    });
}

bool EngineProcess::close() {
    if (!m_thread.isRunning()) {
        return false;  // nothing was launched, or the host process is ending
    }
    return runOnThread<bool>([this] { return endProcess(); });
}

bool EngineProcess::endProcess() {
    if (m_process == nullptr) {
        return false;
    }
    m_process->close();
    m_process->waitForFinished(kCloseWaitMs);
    m_process->kill();
    m_process->waitForFinished(kEndWaitMs);
    m_process.reset();
    return true;
}

void EngineProcess::stopThread(unsigned long waitMs) {
    m_stopRequested = true;
    m_thread.quit();
    m_thread.wait(waitMs);
}
