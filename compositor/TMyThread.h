#pragma once
#include <string>

#include "TThread.h"
#include "Unit_RDVEInterface.h"

namespace mattivo {

// The export progress thread: polls the engine's progress for the virtual video while the
// main thread is blocked in the export, and appends a line to the progress file for every
// changed value until the engine reports exactly 100.
class TMyThread : public TThread {
public:
    // Stores the handle and the path; the thread is created suspended.
    TMyThread(RDVE_HVIRTUAL hVirual, const std::wstring& filePath);

    RDVE_HVIRTUAL gress_hVirual;
    std::wstring ProgressFilePath;

protected:
    void Execute() override;
};

}  // namespace mattivo
