#pragma once
// The session and account functions of the account checks. Their DLLs are no KnownDLLs, so the
// program does not import them (the loader would look for them in the program's folder first);
// they are loaded from the system folder on first use and kept for the process.
#include "SystemLibrary.h"

#include <windows.h>
#include <lm.h>
#include <wtsapi32.h>

// WTSQuerySessionInformationW and WTSFreeMemory of wtsapi32.dll.
class WtsApi {
public:
    explicit WtsApi(const wchar_t* fileName);
    // wtsapi32.dll, looked up once.
    static const WtsApi& Get();

    // As WTSQuerySessionInformationW; FALSE with ERROR_PROC_NOT_FOUND when it cannot be had.
    BOOL QuerySessionInformation(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass, LPWSTR* buffer,
                                 DWORD* bytes) const;
    void FreeMemory(void* memory) const;

private:
    using QueryFn = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
    using FreeFn = void(WINAPI*)(PVOID);
    Utils::SystemLibrary m_library;
    QueryFn m_query = nullptr;
    FreeFn m_free = nullptr;
};

// NetUserGetInfo and NetApiBufferFree of netapi32.dll.
class NetApi {
public:
    explicit NetApi(const wchar_t* fileName);
    // netapi32.dll, looked up once.
    static const NetApi& Get();

    // As NetUserGetInfo; ERROR_PROC_NOT_FOUND when it cannot be had.
    NET_API_STATUS UserGetInfo(LPCWSTR server, LPCWSTR userName, DWORD level, LPBYTE* buffer) const;
    void BufferFree(void* buffer) const;

private:
    using GetInfoFn = NET_API_STATUS(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*);
    using BufferFreeFn = NET_API_STATUS(WINAPI*)(LPVOID);
    Utils::SystemLibrary m_library;
    GetInfoFn m_getInfo = nullptr;
    BufferFreeFn m_bufferFree = nullptr;
};
