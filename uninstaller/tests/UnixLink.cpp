#include "UnixLink.h"

#include "win32/UniqueHandle.h"

#include "testing/ChildRun.h"
#include "testing/WaitUntil.h"

#include <windows.h>

#include <memory>

namespace clearvo_test {

namespace {

constexpr DWORD kLinkTimeoutMs = 30000;

struct HeapText {
    void operator()(char* text) const { HeapFree(GetProcessHeap(), 0, text); }
};

// Wine's own name of a path on the Unix side; empty when not under Wine.
std::wstring UnixName(const std::wstring& path) {
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr) return {};
    const std::unique_ptr<char, HeapText> name(unixFileName(path.c_str()));
    if (!name) return {};
    const std::string bytes(name.get());
    return std::wstring(bytes.begin(), bytes.end());  // the test folders' names are ASCII
}

}  // namespace

bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
    const std::wstring unixLink = UnixName(link);
    const std::wstring unixTarget = UnixName(target);
    if (unixLink.empty() || unixTarget.empty()) return false;
    // Wine starts a Unix program as it starts a Windows one; its handle does not tell when the
    // program is done, so the link's name is waited on instead.
    std::wstring commandLine = L"ln -s " + testing_support::QuoteArgument(unixTarget) + L" " +
                               testing_support::QuoteArgument(unixLink);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(L"Z:\\bin\\ln", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        return false;
    }
    const win32::UniqueHandle process(started.hProcess);
    const win32::UniqueHandle thread(started.hThread);
    // Wine shows a link to a folder as a reparse point, a link to a file as the file.
    const DWORD targetAttributes = GetFileAttributesW(target.c_str());
    if (targetAttributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD shown = targetAttributes & FILE_ATTRIBUTE_DIRECTORY ? FILE_ATTRIBUTE_REPARSE_POINT : 0;
    return testing_support::WaitUntil(
        [&] {
            const DWORD attributes = GetFileAttributesW(link.c_str());
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & shown) == shown;
        },
        kLinkTimeoutMs);
}

}  // namespace clearvo_test
