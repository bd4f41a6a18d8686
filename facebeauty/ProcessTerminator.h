#pragma once

#include <chrono>
#include <string>

// Terminating the first running process of a given executable name, the one operation of the
// library that differs per system (ProcessTerminatorWindows.cpp, ProcessTerminatorLinux.cpp).
namespace process_terminator {

enum class Outcome {
    NotFound,    // no process of that name, or no process list at all
    OpenFailed,  // found, but could not be opened for termination
    KillFailed,  // opened, but the termination failed
    Terminated,  // terminated; it may still be ending if it outlasted the wait
};

struct Result {
    Outcome outcome = Outcome::NotFound;
    unsigned long error = 0;  // the system's error number for OpenFailed and KillFailed
};

// Walks the processes in the system's order and terminates only the first whose executable
// name equals `executableName` exactly, letter case included; then waits up to `waitForEnd`
// for it to end, so that nothing of it (a listening socket, say) outlives the call.
Result TerminateFirstProcessNamed(const std::string& executableName,
                                  std::chrono::milliseconds waitForEnd = std::chrono::milliseconds(0));

}  // namespace process_terminator
