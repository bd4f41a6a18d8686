#include "TMyThread.h"

#include <windows.h>

#include <utility>

#include "FormatSettings.h"

namespace mattivo {
namespace {

// After a written line the next poll waits a second, so the file gets at most one line per
// second; an unchanged value is polled again after a short pause instead of spinning.
constexpr DWORD kPauseAfterLineMs = 1000;
constexpr DWORD kPauseUnchangedMs = 50;
constexpr double kFinished = 100.0;

}  // namespace

TMyThread::TMyThread(RDVE_HVIRTUAL hVirual, const std::wstring& filePath, std::vector<std::wstring> runFiles)
    : gress_hVirual(hVirual), ProgressFilePath(filePath), RunFiles(std::move(runFiles)) {
    file_.Open(ProgressFilePath, RunFiles);
}

void TMyThread::Execute() {
    if (!file_.IsOpen()) return;
    double last = 0.0;
    double cur = 0.0;
    do {
        cur = rdVEEditProgressEx(gress_hVirual);
        if (cur != last) {
            last = cur;
            if (!file_.WriteLine(ProgressLine(cur, DecimalSeparator()))) return;
            Sleep(kPauseAfterLineMs);
        } else {
            Sleep(kPauseUnchangedMs);
        }
    } while (cur != kFinished);
}

}  // namespace mattivo
