// Starting and stopping the engine process of ProcessCommunication.
#include "ProcessCommunication.h"

#include "EngineEndpoint.h"
#include "ErrorLine.h"
#include "ProcessTerminator.h"

#include <QDebug>
#include <QDir>
#include <QStringList>

#include <chrono>
#include <exception>

// Kills any engine still running under the engine's executable name before launching, so the new
// one does not share the machine with an older one. The program path is taken relative to the
// current working directory.
void ProcessCommunication::startProcess(int parent, int x, int y, int width, int height) {
    try {
        killEngineProcess();
        const QString program = QDir::currentPath() + QLatin1String(engine_endpoint::kProgramPath);
        qDebug() << "StartProcess EXE"
                 << "parent ID" << parent << "x" << x << "y" << y << "width" << width << "height" << height
                 << "progarm" << program;
        const QStringList arguments{QString::number(parent), QString::number(x), QString::number(y),
                                    QString::number(width), QString::number(height)};
        // A launch that throws is only printed, and m_engineProcessId then keeps its earlier
        // value.
        m_engineProcessId = m_process.launch(program, arguments);
    } catch (const std::exception& error) {
        PrintErrorLine(error);
    }
}

void ProcessCommunication::killEngineProcess() {
    using process_terminator::Outcome;
    const process_terminator::Result result =
        process_terminator::TerminateFirstProcessNamed(engine_endpoint::kExecutableName,
                                                       std::chrono::milliseconds(engine_endpoint::kEngineEndWaitMs));
    // Only OpenFailed and KillFailed are logged; NotFound and Terminated pass silently. No outcome
    // stops the launch that follows in startProcess.
    if (result.outcome == Outcome::OpenFailed) {
        qDebug() << "Open Process fAiled ,error:" << static_cast<qulonglong>(result.error);
    } else if (result.outcome == Outcome::KillFailed) {
        qDebug() << "kill task faild,error:" << static_cast<qulonglong>(result.error);
    }
}

int ProcessCommunication::closeProcess() {
    // Cleared first, so that sendEvent drops events from here on.
    m_connected = false;
    qDebug() << "closeProcess start.";
    // The id becomes 0 only when close reports true, which makes connection attempts stop
    // retrying; the call returns 1 either way.
    if (m_process.close()) {
        m_engineProcessId = 0;
    }
    qDebug() << "closeProcess end.";
    return 1;
}
