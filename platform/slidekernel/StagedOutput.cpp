#include "StagedOutput.h"

#include <windows.h>

#include <atomic>

#include "FileAccess.h"
#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

namespace slidekernel {
namespace {

constexpr int kNameAttempts = 64;

// The target's folder as written, with its separator ("" for a bare name, "C:" for a drive's
// current folder), so that the temporary name is made by appending and holds to no length limit.
std::wstring FolderPrefixOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) return path.substr(0, slash + 1);
    return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring{};
}

std::wstring Hex(unsigned long long value) {
    std::wstring digits;
    do {
        digits.insert(digits.begin(), L"0123456789abcdef"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

// A name no other export of this or another process is likely to pick at the same moment;
// CREATE_NEW settles any clash that remains.
std::wstring UniqueName() {
    static std::atomic<unsigned> counter{0};
    LARGE_INTEGER ticks{};
    QueryPerformanceCounter(&ticks);
    return L"skx" + Hex(GetCurrentProcessId()) + L"-" + Hex(counter.fetch_add(1)) + L"-" +
           Hex(static_cast<unsigned long long>(ticks.QuadPart)) + L".tmp";
}

}  // namespace

StagedOutput::StagedOutput(const std::string& utf8Target) : target_(win32::WideFromUtf8(utf8Target)) {
    if (target_.empty()) return;
    // The same folder, so that the final rename stays on one volume and cannot half succeed.
    const std::wstring folder = FolderPrefixOf(target_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::wstring candidate = folder + UniqueName();
        const win32::UniqueHandle file(CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.Valid()) {
            temporary_ = candidate;
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
    if (temporary_.empty()) return;
    temporaryUtf8_ = win32::Utf8FromWide(temporary_);
    if (temporaryUtf8_.empty()) {
        DeleteFileW(temporary_.c_str());
        temporary_.clear();
    }
}

StagedOutput::~StagedOutput() {
    if (!temporary_.empty() && !committed_) DeleteFileW(temporary_.c_str());
}

bool StagedOutput::Commit() {
    if (temporary_.empty() || committed_) return false;
    committed_ = MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    return committed_;
}

}  // namespace slidekernel
