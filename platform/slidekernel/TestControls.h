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
//   after doing its work;
// - SLIDEKERNEL_REFUSE: names of calls separated by commas ("rdVEAddScene,rdVESetMediaTimeLine"):
//   those among the settings that no ordinary input makes the engine refuse (the frame's borders,
//   rdVESetFrameAppendBlackSize; a background's rdVESetMediaDisplayMode, rdVESetMediaTimeLine
//   and rdVEAddScene) return 0, after doing their work, as if refused.
// A variable that is missing or malformed changes nothing.
std::vector<double> ScriptedProgress();
std::optional<int32_t> ForcedExportResult();
bool RefusedByTest(const char* call);

}  // namespace slidekernel
