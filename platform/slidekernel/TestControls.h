#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace slidekernel {

// What tests can tell the engine through the environment:
// - SLIDEKERNEL_PROGRESS: reals separated by commas ("0,0,35.5,35.5,100"), read when a virtual
//   video is created: its progress polls return these values in turn, then the last one again,
//   and its export returns only once all of them have been polled (or after a minute);
// - SLIDEKERNEL_EXPORT_RESULT: an integer that the export returns in place of its own result,
//   after doing its work.
// A variable that is missing or malformed changes nothing.
std::vector<double> ScriptedProgress();
std::optional<int32_t> ForcedExportResult();

}  // namespace slidekernel
