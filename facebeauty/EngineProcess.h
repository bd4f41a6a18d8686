#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

class QProcess;

// The engine's process object, made, used and deleted on a thread of its own. Qt's process
// object watches its child through notifiers that only the thread that made them may touch,
// while start and close calls come from whichever host threads make them; each operation is
// handed to that thread as a queued call and returns once it has run there.
class EngineProcess {
public:
    EngineProcess();
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Ends the process of an earlier launch that still runs, then starts `program`: the new
    // process's id, 0 when it could not be started.
    qint64 launch(const QString& program, const QStringList& arguments);
    // Ends the process of the latest launch and drops its object; false when there was none.
    bool close();
    // Ends the thread and leaves the object as it is: for the end of the host process, when
    // Qt may no longer run the object's clean-up. Destroying this object after it still ends
    // the process and deletes its object on the thread (started once more for that).
    void stopThread(unsigned long waitMs);

private:
    // Runs `operation` on the thread and returns its result.
    template <typename Result, typename Operation>
    Result runOnThread(Operation operation);
    // Ends the process of the latest launch, if any, and deletes its object (on the thread).
    bool endProcess();

    QThread m_thread;
    std::once_flag m_threadStarted;
    QObject m_context;                    // lives on m_thread: queued calls run there
    std::unique_ptr<QProcess> m_process;  // touched on m_thread only
    std::atomic<bool> m_stopRequested{false};
};
