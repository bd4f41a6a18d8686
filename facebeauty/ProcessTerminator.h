#pragma once

#include <string>

// Terminating the first running process of a given executable name, the one operation of the
// library that differs per system (ProcessTerminatorWindows.cpp, ProcessTerminatorLinux.cpp).
namespace process_terminator {

enum class Outcome {
    NotFound,    // no process of that name, or no process list at all
    OpenFailed,  // found, but could not be opened for termination
    KillFailed,  // opened, but the termination failed
    Terminated,  // termination requested; the process may still be ending
};

struct Result {
    Outcome outcome = Outcome::NotFound;
    unsigned long error = 0;  // the system's error number for OpenFailed and KillFailed
};

// Walks the processes in the system's order and terminates only the first whose executable
// name equals `executableName` exactly, letter case included. Does not wait for its end.
Result TerminateFirstProcessNamed(const std::string& executableName);

}  // namespace process_terminator
