// Dawnelo: plays the numbered PNG frames of a folder as a transparent splash.
#include "SplashArguments.h"
#include "SplashWindow.h"

#include "win32/GdiPlusSession.h"
#include "win32/InstanceMutex.h"

#include <windows.h>
#include <shellapi.h>

namespace {

constexpr wchar_t kCaption[] = L"Dawnelo";
constexpr wchar_t kInstanceMutexName[] = L"Dawnelo";

// The split command line, freed with LocalFree as CommandLineToArgvW requires.
class ArgumentList {
public:
    explicit ArgumentList(const wchar_t* commandLine) : argv_(CommandLineToArgvW(commandLine, &count_)) {}
    ~ArgumentList() {
        if (argv_ != nullptr) LocalFree(argv_);
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;
    int Count() const { return argv_ != nullptr ? count_ : 0; }
    const wchar_t* const* Elements() const { return argv_; }
    const wchar_t* At(int index) const { return index < Count() ? argv_[index] : nullptr; }

private:
    int count_ = 0;
    wchar_t** argv_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    // Held to the end of the run; released after GDI+ is shut down.
    const win32::UniqueHandle instanceMutex = win32::TakeInstanceMutex(kInstanceMutexName);
    if (!instanceMutex) return -1;

    const ArgumentList args(commandLine);
    if (const wchar_t* error = ArgumentError(args.Count(), args.Elements())) {
        MessageBoxW(nullptr, error, kCaption, MB_OK);
        return -1;
    }
    const uint32_t frameInterval = ReadMilliseconds(args.At(1));
    const uint32_t displayTime = ReadMilliseconds(args.At(2));

    // GDI+ for the rest of the run, shut down before the mutex is released.
    const win32::GdiPlusSession gdiPlus;

    // Lives to the end of the process: the window procedure reaches it through a global.
    static SplashWindow splash(args.At(0), frameInterval, displayTime);
    splash.Create(instance, GetDesktopWindow());
    splash.Run(instance);
    return 0;
}
