#pragma once

// Where the library looks for the engine (how long: WaitTimes.h).
namespace engine_endpoint {

constexpr const char* kHost = "127.0.0.1";
constexpr unsigned short kPort = 56565;
// How long a start call waits for the engine that it terminates to end.
constexpr int kEngineEndWaitMs = 5000;
// The engine's program, below the host's current directory, and its executable name.
constexpr const char* kProgramPath = "/player/Belvisahost.exe";
constexpr const char* kExecutableName = "Belvisahost.exe";

}  // namespace engine_endpoint
