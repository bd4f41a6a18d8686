#include "MattivoRun.h"

#include <algorithm>

#include "testing/ChildRun.h"
#include "testing/TempFolder.h"

namespace mattivo_test {
namespace {

constexpr DWORD kRunTimeoutMs = 120000;

std::wstring VariableName(const std::wstring& entry) { return entry.substr(0, entry.find(L'=', 1)); }

bool SameName(const std::wstring& a, const std::wstring& b) { return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL; }

// The test's own environment with the overrides applied, as a CreateProcess block.
std::vector<wchar_t> EnvironmentBlock(const Environment& overrides) {
    std::vector<std::wstring> entries;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* p = strings; *p != L'\0'; p += wcslen(p) + 1) entries.emplace_back(p);
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : overrides) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& e) { return SameName(VariableName(e), name); }),
                      entries.end());
        entries.push_back(name + L"=" + value);
    }
    std::vector<wchar_t> block;
    for (const auto& entry : entries) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

HANDLE InheritableFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

RunResult RunMattivoRaw(const std::wstring& argumentText, const Environment& environment) {
    const testing_support::TempFolder capture;
    const std::wstring outPath = capture / L"out.txt";
    const std::wstring errPath = capture / L"err.txt";
    HANDLE out = InheritableFile(outPath);
    HANDLE err = InheritableFile(errPath);

    std::wstring commandLine = L"\"" + testing_support::DistPath(L"Mattivo.exe") + L"\"";
    if (!argumentText.empty()) commandLine += L" " + argumentText;
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    std::vector<wchar_t> block = EnvironmentBlock(environment);

    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    RunResult result;
    const BOOL started = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                        block.data(), nullptr, &si, &pi);
    CloseHandle(out);
    CloseHandle(err);
    if (started) {
        CloseHandle(pi.hThread);
        result.ended = WaitForSingleObject(pi.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0;
        if (!result.ended) {
            TerminateProcess(pi.hProcess, 0xDEAD);
            WaitForSingleObject(pi.hProcess, 10000);
        }
        GetExitCodeProcess(pi.hProcess, &result.exitCode);
        CloseHandle(pi.hProcess);
    }
    result.out = testing_support::ReadFileBytes(outPath);
    result.err = testing_support::ReadFileBytes(errPath);
    return result;
}

RunResult RunMattivo(const std::vector<std::wstring>& arguments, const Environment& environment) {
    std::wstring text;
    for (const auto& argument : arguments) {
        if (!text.empty()) text += L" ";
        const bool quote = argument.empty() || argument.find(L' ') != std::wstring::npos;
        text += quote ? L"\"" + argument + L"\"" : argument;
    }
    return RunMattivoRaw(text, environment);
}

}  // namespace mattivo_test
