// Imports msimg32, netapi32 and wtsapi32 at load time, as Clearvo.exe once did. The planted-DLL
// test runs it beside the planted DLLs to show that its setup gets such imports loaded from there.
#include <windows.h>
#include <lm.h>
#include <wtsapi32.h>

int wmain() {
    // Harmless calls, which keep the three imports.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
    AlphaBlend(nullptr, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, blend);
    NetApiBufferFree(nullptr);
    WTSFreeMemory(nullptr);
    return 0;
}
