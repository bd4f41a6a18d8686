/*
 * Writes lines of text as raw bytes to a standard handle, first converting them to a code page
 * that suits where the handle leads. Nothing is written when the handle is missing.
 */
#include "ConsoleOutput.h"

#include <windows.h>

#include "win32/TextConversion.h"

namespace mattivo {
namespace {

void WriteBytes(DWORD stdHandle, const std::string& bytes) {
    const HANDLE handle = GetStdHandle(stdHandle);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void WriteConsoleLine(const std::wstring& text) {
    DWORD mode = 0;
    // GetConsoleMode fails on a pipe or file, and those then get ANSI bytes.
    const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    WriteBytes(STD_OUTPUT_HANDLE, win32::CodePageFromWide(text + L"\r\n", console ? GetConsoleOutputCP() : CP_ACP));
}

void WriteErrorLine(const std::wstring& text) {
    WriteBytes(STD_ERROR_HANDLE, win32::CodePageFromWide(text + L"\r\n", CP_OEMCP));
}

}  // namespace mattivo
