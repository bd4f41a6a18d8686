/*
 * Polls a condition every 10 ms until it holds or a time limit passes, pumping the calling
 * thread's messages between polls so that its own windows keep responding.
 */
#include "testing/WaitUntil.h"

namespace testing_support {

namespace {
constexpr DWORD kPollMs = 10;

void PumpOwnMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (condition()) {
            return true;
        }
        if (GetTickCount64() - start >= limitMs) {
            // One last check after the limit, so a condition met at the deadline still counts.
            return condition();
        }
        PumpOwnMessages();
        Sleep(kPollMs);
    }
}

}  // namespace testing_support
