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
        // The thread was ended (or is ending) without the object's clean-up: once it has ended,
        // it runs again to end the process there and delete the object where it was made. No
        // call may be queued to it before it has ended: the call would wait for a loop that
        // has stopped taking calls.
        m_thread.wait();
        if (m_process != nullptr) {
            m_thread.start(QThread::InheritPriority);
        }
    }
    // Every wait here is bounded: the calls queued to the thread wait for a process at most
    // kCloseWaitMs and kEndWaitMs, and the thread ends with the last of them.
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
