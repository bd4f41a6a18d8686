#pragma once
#include <string>
#include <vector>

#include "ProgressFile.h"
#include "TThread.h"
#include "Unit_RDVEInterface.h"

namespace mattivo {

// The export progress thread: polls the engine's progress for the virtual video while the
// main thread is blocked in the export, and appends a line to the progress file for every
// changed value until the engine reports exactly 100.
class TMyThread : public TThread {
public:
    // Stores the handle and the paths and opens the progress file, here on the caller's thread
    // before the export starts: whether the file is one of `runFiles` is settled before the
    // engine writes, and the file is never held open under the output's name while the engine
    // puts the output in place. The thread is created suspended.
    TMyThread(RDVE_HVIRTUAL hVirual, const std::wstring& filePath, std::vector<std::wstring> runFiles);

    RDVE_HVIRTUAL gress_hVirual;
    std::wstring ProgressFilePath;
    // The run's inputs and output: a progress file that is one of them gets no line.
    std::vector<std::wstring> RunFiles;

protected:
    void Execute() override;

private:
    ProgressFile file_;
};

}  // namespace mattivo
