#include "StagedOutput.h"

#include <windows.h>

#include <vector>

#include "FileAccess.h"

namespace slidekernel {
namespace {

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

StagedOutput::StagedOutput(const std::string& utf8Target) : target_(WideFromUtf8(utf8Target)) {
    if (target_.empty()) return;
    // The same folder, so that the final rename stays on one volume and cannot half succeed.
    std::vector<wchar_t> name(MAX_PATH + 1, L'\0');
    if (GetTempFileNameW(FolderOf(target_).c_str(), L"skx", 0, name.data()) == 0) return;
    temporary_ = name.data();
    temporaryUtf8_ = Utf8FromWide(temporary_);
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
