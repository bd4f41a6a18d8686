#include "HeldFolder.h"

#include <winternl.h>

namespace {

using NtCreateFileFunction = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                              PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using DosPathToNtPathFunction = BOOLEAN(NTAPI*)(PCWSTR, PUNICODE_STRING, PCWSTR*, PVOID);
using FreeUnicodeStringFunction = VOID(NTAPI*)(PUNICODE_STRING);

// The native calls come from ntdll, which every process has mapped before its first instruction:
// looked up there, they add nothing to the import table, so the program keeps importing only
// KnownDLLs.
template <typename Function>
Function Native(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// The native form of a path as CreateDirectoryW would read it ("\??\C:\...", "\??\UNC\...").
class NativePath {
public:
    explicit NativePath(const std::wstring& path)
        : free_(Native<FreeUnicodeStringFunction>("RtlFreeUnicodeString")) {
        const auto convert = Native<DosPathToNtPathFunction>("RtlDosPathNameToNtPathName_U");
        made_ = convert != nullptr && free_ != nullptr && convert(path.c_str(), &name_, nullptr, nullptr);
    }
    ~NativePath() {
        if (made_) free_(&name_);
    }
    NativePath(const NativePath&) = delete;
    NativePath& operator=(const NativePath&) = delete;

    bool Made() const { return made_; }
    UNICODE_STRING* Name() { return &name_; }

private:
    FreeUnicodeStringFunction free_;
    UNICODE_STRING name_{};
    bool made_ = false;
};

}  // namespace

win32::UniqueHandle CreateHeldFolder(const std::wstring& path, SECURITY_ATTRIBUTES* attributes) {
    const auto create = Native<NtCreateFileFunction>("NtCreateFile");
    NativePath name(path);
    if (create == nullptr || !name.Made()) return {};
    OBJECT_ATTRIBUTES object{};
    InitializeObjectAttributes(&object, name.Name(), OBJ_CASE_INSENSITIVE, nullptr,
                               attributes != nullptr ? attributes->lpSecurityDescriptor : nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE folder = nullptr;
    // FILE_CREATE fails on any name that is taken, a link included, so the folder is new;
    // FILE_OPEN_REPARSE_POINT keeps the open from following anything.
    const NTSTATUS result =
        create(&folder, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &object, &status, nullptr,
               FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
               FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (!NT_SUCCESS(result)) return {};
    return win32::UniqueHandle(folder);
}
