/*
 * Reads the test switches from the environment afresh on every call, so a test may change them
 * between calls; a value that is missing, too long or not wholly parsed counts as absent.
 */
#include "TestControls.h"

#include <windows.h>

#include <charconv>
#include <string>

namespace slidekernel {
namespace {

std::string Variable(const char* name) {
    char buffer[1024];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // When the buffer is too small GetEnvironmentVariableA returns the size it needs, so a value
    // of 1024 or more characters reads as missing.
    return length == 0 || length >= sizeof buffer ? std::string{} : std::string(buffer, length);
}

template <typename T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

}  // namespace

std::vector<double> ScriptedProgress() {
    const std::string text = Variable("SLIDEKERNEL_PROGRESS");
    std::vector<double> values;
    size_t start = 0;
    while (!text.empty()) {
        const size_t comma = text.find(',', start);
        double value = 0;
        if (!ParseWhole(text.substr(start, comma - start), value)) return {};
        values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

bool RefusedByTest(const char* call) {
    // The commas around both sides make only whole names match: "rdVEAddScene" is not found in
    // ",rdVEAddSceneX,".
    const std::string names = "," + Variable("SLIDEKERNEL_REFUSE") + ",";
    return names.find("," + std::string(call) + ",") != std::string::npos;
}

std::optional<int32_t> ForcedExportResult() {
    int32_t value = 0;
    if (!ParseWhole(Variable("SLIDEKERNEL_EXPORT_RESULT"), value)) return std::nullopt;
    return value;
}

}  // namespace slidekernel
