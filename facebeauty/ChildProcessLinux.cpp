#include "ChildProcess.h"

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

namespace child_process {

bool HasEnded(std::int64_t id) {
    if (id <= 0) {
        return true;
    }
    // WNOWAIT leaves the ended child waitable, for QProcess to collect.
    siginfo_t info{};
    int result = 0;
    do {
        result = waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        return true;  // no such child: never one, or already collected
    }
    return info.si_pid == static_cast<pid_t>(id);
}

}  // namespace child_process
