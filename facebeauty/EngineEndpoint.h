#pragma once

// Where and how long the library looks for the engine.
namespace engine_endpoint {

constexpr const char* kHost = "127.0.0.1";
constexpr unsigned short kPort = 56565;
// One connection attempt keeps trying for this long.
constexpr int kConnectTimeoutMs = 30000;
// A request whose answer does not come within this time is completed with the empty answer.
constexpr int kAnswerTimeoutMs = 30000;
// How long a start call waits for the engine that it terminates to end.
constexpr int kEngineEndWaitMs = 5000;
// The engine's program, below the host's current directory, and its executable name.
constexpr const char* kProgramPath = "/player/Belvisahost.exe";
constexpr const char* kExecutableName = "Belvisahost.exe";

}  // namespace engine_endpoint
