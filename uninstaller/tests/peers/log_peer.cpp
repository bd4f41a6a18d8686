// Runs Clearvo's thread wrapper, log lines and worker runner in a process of its own, so a test
// can watch them from outside as a debugger does:
//   thread [NAME]   one named thread (empty name without NAME), resumed and joined
//   runner PATH     a worker runner started for PATH and destroyed
//   regdel KEY      the registry walk on KEY under HKEY_CURRENT_USER; exit 0 when it answers true
//   sensor PATH     the analytics settings removal for PATH
#include "RegOperator.h"
#include "Thread.h"
#include "windowed/SensorIni.h"
#include "worker/UninstallWorker.h"

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"thread") {
        Utils::Thread thread([](void*) -> unsigned int { return 7; }, nullptr, argc > 2 ? argv[2] : L"");
        if (thread.Handle() == nullptr) return 1;
        ResumeThread(thread.Handle());
        return 0;
    }
    if (mode == L"runner" && argc > 2) {
        UninstallWorker runner([](int32_t, double, const wchar_t*) {}, argv[2], L"C:\\");
        runner.Start();
        return 0;
    }
    if (mode == L"regdel" && argc > 2) {
        wchar_t keyPath[Utils::RegOperator::kKeyPathCapacity] = {};
        lstrcpynW(keyPath, argv[2], Utils::RegOperator::kKeyPathCapacity);
        return Utils::RegOperator::RegDelnodeRecurse(HKEY_CURRENT_USER, keyPath) ? 0 : 1;
    }
    if (mode == L"sensor" && argc > 2) {
        RemoveSensorIni(argv[2]);
        return 0;
    }
    return 2;
}
