#pragma once
#include <string>
#include <vector>

#include "win32/UniqueHandle.h"

namespace mattivo {

// The export's progress file: UTF-8 lines ended by CR LF, appended to what the file already
// holds. Others may read it while it is open, not write. Every line goes straight to the file,
// so a reader never waits for a buffer to fill.
class ProgressFile {
public:
    // Opens (or creates) the file and moves to its end; false when that is not possible, and
    // when the file is one of `runFiles` (the run's inputs and output), however it is spelt:
    // a progress line must never land in a medium. A file made only to find that out is
    // removed again. Others may read the file while it is open.
    bool Open(const std::wstring& path, const std::vector<std::wstring>& runFiles = {});
    bool IsOpen() const { return static_cast<bool>(file_); }
    // Writes one line and its CR LF; false when the write failed.
    bool WriteLine(const std::wstring& text);

private:
    win32::UniqueHandle file_;
};

// The line for one progress value: "ExportProgress---" and the value in general format.
std::wstring ProgressLine(double percent, wchar_t decimalSeparator);

}  // namespace mattivo
