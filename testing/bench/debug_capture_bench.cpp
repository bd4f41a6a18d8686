// How long the debugger of the process-level tests takes to read long debug-output strings: a
// peer writes <strings> (2 when not given) strings of 60000 letters, then as many wide strings
// of 30000, each run captured whole. Prints the milliseconds of each run; ends with 1 when a run
// lost or cut a string.
// Run by hand: wine64 <build>/bench/testing_debug_capture_bench.exe [<strings>]
#include "testing/ChildRun.h"
#include "testing/DebugCapture.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

using namespace testing_support;

namespace {

// The peer is built beside the tests: <build>/tests, next to this program's <build>/bench.
std::wstring PeerInTests() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/"));
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"tests\\testing_debug_string_peer.exe";
}

// Milliseconds to capture the peer's strings of one kind; negative when one was not read whole.
double Capture(const wchar_t* kind, size_t length, unsigned long count) {
    const std::wstring command = QuoteArgument(PeerInTests()) + L" " + kind + L" " + std::to_wstring(length) + L" " +
                                 std::to_wstring(count);
    const auto started = std::chrono::steady_clock::now();
    DebugCapture capture(command);
    if (!capture.Started() || !capture.Wait(600000)) return -1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const std::vector<DebugString> strings = capture.Strings();
    if (strings.size() != count) return -1;
    for (const DebugString& string : strings) {
        if (string.text.size() != length) return -1;
    }
    return ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const unsigned long count = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 2;
    const double ansi = Capture(L"ansi", 60000, count);
    const double wide = Capture(L"wide", 30000, count);
    std::printf("%lu strings of 60000 letters: %.0f ms; %lu wide strings of 30000: %.0f ms\n", count, ansi, count,
                wide);
    return ansi < 0 || wide < 0 ? 1 : 0;
}
