// Writes debug-output strings as a program under the debugger does.
//   testing_debug_string_peer <kind> <length> [<times>]
// writes `times` (1 when not given) strings of `length` letters "abc...zabc..." of one kind:
//   ansi, wide              in the program's own memory
//   ansi-page-end, wide-page-end
//                           ending (the NUL included) with the last byte of a page that is
//                           followed by a page the program cannot read
//   wide-odd                 wide, at an odd address and across a page boundary
// Ends with 0 when the strings were written, 2 on a bad command line or no memory.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Char>
std::basic_string<Char> Letters(size_t length) {
    std::basic_string<Char> text(length, Char('a'));
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<Char>('a' + i % 26);
    return text;
}

size_t PageSize() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwPageSize;
}

// Two pages of which only the first can be read and written, for as long as the program runs.
// (A debugger under Wine still reads the second: only Windows refuses it.)
char* PageBeforeNoAccess(size_t page) {
    auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    if (pages == nullptr || !VirtualProtect(pages + page, page, PAGE_NOACCESS, &old)) return nullptr;
    return pages;
}

// Copies `text` with its NUL to `at` and writes it from there.
template <typename Char>
void WriteFrom(char* at, const std::basic_string<Char>& text) {
    std::memcpy(at, text.c_str(), (text.size() + 1) * sizeof(Char));
    if constexpr (sizeof(Char) == 1) {
        OutputDebugStringA(at);
    } else {
        OutputDebugStringW(reinterpret_cast<const wchar_t*>(at));
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) return 2;
    const std::wstring kind = argv[1];
    const size_t length = std::wcstoul(argv[2], nullptr, 10);
    const unsigned long times = argc == 4 ? std::wcstoul(argv[3], nullptr, 10) : 1;
    const std::string ansi = Letters<char>(length);
    const std::wstring wide = Letters<wchar_t>(length);
    const size_t page = PageSize();
    const size_t ansiBytes = length + 1;
    const size_t wideBytes = (length + 1) * sizeof(wchar_t);
    for (unsigned long i = 0; i < times; ++i) {
        if (kind == L"ansi") {
            OutputDebugStringA(ansi.c_str());
        } else if (kind == L"wide") {
            OutputDebugStringW(wide.c_str());
        } else if (kind == L"ansi-page-end" || kind == L"wide-page-end") {
            const bool isWide = kind == L"wide-page-end";
            const size_t bytes = isWide ? wideBytes : ansiBytes;
            char* const pages = bytes <= page ? PageBeforeNoAccess(page) : nullptr;
            if (pages == nullptr) return 2;
            if (isWide) {
                WriteFrom(pages + page - bytes, wide);
            } else {
                WriteFrom(pages + page - bytes, ansi);
            }
        } else if (kind == L"wide-odd") {
            auto* const pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            if (pages == nullptr || wideBytes > page) return 2;
            char* at = pages + page - wideBytes / 2;  // reaches into the second page
            if ((at - pages) % 2 == 0) --at;
            WriteFrom(at, wide);
        } else {
            return 2;
        }
    }
    return 0;
}
