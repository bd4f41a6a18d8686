#include "ProcessTerminator.h"

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace process_terminator {
namespace {

// The process ids under /proc in ascending order, the order in which they were handed out.
std::vector<pid_t> ProcessIds() {
    std::vector<pid_t> ids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return ids;
    }
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (id > 0 && end != entry->d_name && *end == '\0') {
            ids.push_back(static_cast<pid_t>(id));
        }
    }
    closedir(proc);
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

// Whether the process has ended: gone, or a zombie. Its executable becomes unreadable earlier,
// while it still holds its files and sockets: a listening socket there would still accept
// connections that it then drops.
bool HasEnded(pid_t id) {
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

}  // namespace

Result TerminateFirstProcessNamed(const std::string& executableName, std::chrono::milliseconds waitForEnd) {
    for (const pid_t id : ProcessIds()) {
        if (ExecutableName(id) != executableName) {
            continue;
        }
        if (kill(id, SIGKILL) != 0) {
            return {Outcome::KillFailed, static_cast<unsigned long>(errno)};
        }
        // An ended process has closed its files and sockets, even while it waits to be reaped.
        const auto deadline = std::chrono::steady_clock::now() + waitForEnd;
        while (!HasEnded(id) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {Outcome::Terminated, 0};
    }
    return {};
}

}  // namespace process_terminator
