#include "ProcessTerminator.h"

#include "UniqueFd.h"

#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace process_terminator {
namespace {

// The entries of the folder whose names are process or thread ids, in ascending order (the
// order in which they were handed out); nothing when the folder cannot be opened.
std::optional<std::vector<pid_t>> NumberedEntries(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), &closedir);
    if (listing == nullptr) {
        return std::nullopt;
    }
    std::vector<pid_t> ids;
    while (const dirent* entry = readdir(listing.get())) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (id > 0 && end != entry->d_name && *end == '\0') {
            ids.push_back(static_cast<pid_t>(id));
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The file name of the process's executable; empty when it cannot be read (another user's
// process, or one that has already ended and waits to be reaped).
std::string ExecutableName(pid_t id) {
    const std::string link = "/proc/" + std::to_string(id) + "/exe";
    std::string target(4096, '\0');
    const ssize_t length = readlink(link.c_str(), target.data(), target.size());
    if (length <= 0) {
        return {};
    }
    target.resize(static_cast<size_t>(length));
    const auto slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

// Whether the process has ended as a whole. After SIGKILL its main thread can show as a zombie
// while its other threads still hold its files and sockets (a listening socket still accepts),
// so only a process whose task list holds nothing but that zombie, or that is gone, has ended.
bool HasEnded(pid_t id) {
    const auto tasks = NumberedEntries("/proc/" + std::to_string(id) + "/task");
    if (!tasks) {
        return true;
    }
    if (std::any_of(tasks->begin(), tasks->end(), [id](pid_t task) { return task != id; })) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    // The state follows the command name, which is in parentheses and may hold any character.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) {
        return true;
    }
    const char state = line[close + 2];
    return state == 'Z' || state == 'X';
}

// Waits up to `waitForEnd` for the process of `pidfd` to end: its descriptor polls readable
// once every thread of it has exited.
void WaitForEndOfDescriptor(int pidfd, std::chrono::milliseconds waitForEnd) {
    const auto deadline = std::chrono::steady_clock::now() + waitForEnd;
    int ready = 0;
    do {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{pidfd, POLLIN, 0};
        ready = poll(&entry, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
}

// The same without a process descriptor (kernels before 5.3): looks at the task list.
void WaitForEndOfId(pid_t id, std::chrono::milliseconds waitForEnd) {
    const auto deadline = std::chrono::steady_clock::now() + waitForEnd;
    while (!HasEnded(id) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

Result TerminateFirstProcessNamed(const std::string& executableName, std::chrono::milliseconds waitForEnd) {
    for (const pid_t id : NumberedEntries("/proc").value_or(std::vector<pid_t>())) {
        if (ExecutableName(id) != executableName) {
            continue;
        }
        // Through a process descriptor when the system has them: it names this process even if
        // the id is handed on, and tells when every thread of it has ended.
        const UniqueFd pidfd(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
        // The walk ends at the first match, also when that process has ended since the listing
        // (its id may even name another process by now): nothing is left to terminate.
        if (pidfd.get() < 0 && errno == ESRCH) {
            return {};
        }
        if (pidfd.get() >= 0 && ExecutableName(id) != executableName) {
            return {};
        }
        const long killed = pidfd.get() >= 0 ? syscall(SYS_pidfd_send_signal, pidfd.get(), SIGKILL, nullptr, 0)
                                             : kill(id, SIGKILL);
        if (killed != 0) {
            return {Outcome::KillFailed, static_cast<unsigned long>(errno)};
        }
        if (pidfd.get() >= 0) {
            WaitForEndOfDescriptor(pidfd.get(), waitForEnd);
        } else {
            WaitForEndOfId(id, waitForEnd);
        }
        return {Outcome::Terminated, 0};
    }
    return {};
}

}  // namespace process_terminator
