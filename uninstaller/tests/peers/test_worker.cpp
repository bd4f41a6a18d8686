// Stand-in for the product's uninstall worker. It takes the worker command line, records it as
// "commandline.txt" in the install folder (the text after "_?=") and plays "script.txt" from
// there, one step a line:
//   out TEXT        write TEXT to standard output in one write (\n \r \\ \0 \xHH escapes)
//   repeat N TEXT   write TEXT N times in one write
//   err N           write N bytes to standard error
//   sleep MS        pause, so the reader sees what came before as a read of its own
//   stdin           read standard input until it ends
//   exit CODE       end with CODE (decimal, any 32-bit value)
//   crash           write through a null pointer (an access violation the program does not handle)
//   hold MS         start a copy of this program that inherits the standard handles and only
//                   waits MS milliseconds, so the output pipe outlives the worker
// The script's end ends the worker with 0.
#include "testing/TempFolder.h"
#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string Unescape(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            bytes.push_back(text[i]);
            continue;
        }
        const char kind = text[++i];
        if (kind == 'n') bytes.push_back('\n');
        else if (kind == 'r') bytes.push_back('\r');
        else if (kind == '0') bytes.push_back('\0');
        else if (kind == 'x' && i + 2 < text.size()) {
            bytes.push_back(static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else bytes.push_back(kind);
    }
    return bytes;
}

// Writes everything, however many writes the pipe takes (at least one, so an empty text is a
// zero-byte write); a worker blocked here is stalled.
void WriteAll(HANDLE handle, const std::string& bytes) {
    size_t done = 0;
    do {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr)) return;
        done += written;
    } while (done < bytes.size());
}

void StartHolder(const std::string& milliseconds) {
    wchar_t self[MAX_PATH * 2];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --hold " +
                               std::wstring(milliseconds.begin(), milliseconds.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        return;
    }
    // Nothing waits for the holder: its handles go at once.
    const win32::UniqueHandle thread(info.hThread);
    const win32::UniqueHandle process(info.hProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--hold") {
        Sleep(std::wcstoul(argv[2], nullptr, 10));
        return 0;
    }
    const std::wstring commandLine = GetCommandLineW();
    const size_t marker = commandLine.find(L" _?=");
    if (marker == std::wstring::npos) return 2;
    const std::wstring installDir = commandLine.substr(marker + 4);
    testing_support::WriteFileBytes(installDir + L"\\commandline.txt", win32::Utf8FromWide(commandLine));

    std::istringstream script(testing_support::ReadFileBytes(installDir + L"\\script.txt"));
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t blank = line.find(' ');
        const std::string step = line.substr(0, blank);
        const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (step == "out") {
            WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), Unescape(argument));
        } else if (step == "repeat") {
            const size_t split = argument.find(' ');
            const std::string unit = Unescape(argument.substr(split + 1));
            std::string bytes;
            for (unsigned long n = std::strtoul(argument.c_str(), nullptr, 10); n > 0; --n) bytes += unit;
            WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
        } else if (step == "err") {
            WriteAll(GetStdHandle(STD_ERROR_HANDLE), std::string(std::strtoul(argument.c_str(), nullptr, 10), 'e'));
        } else if (step == "sleep") {
            Sleep(std::strtoul(argument.c_str(), nullptr, 10));
        } else if (step == "stdin") {
            char buffer[256];
            DWORD read = 0;
            while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
            }
        } else if (step == "hold") {
            StartHolder(argument);
        } else if (step == "exit") {
            ExitProcess(static_cast<UINT>(std::strtoul(argument.c_str(), nullptr, 10)));
        } else if (step == "crash") {
            // Ends as a crash does where no debugger or crash report is set up: with the
            // exception's code, 0xC0000005. Without the filter Wine would start its debugger.
            SetErrorMode(SEM_NOGPFAULTERRORBOX);
            SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { return EXCEPTION_EXECUTE_HANDLER; });
            int* volatile nowhere = nullptr;  // volatile: the compiler cannot see it is null
            *nowhere = 1;
        }
    }
    return 0;
}
