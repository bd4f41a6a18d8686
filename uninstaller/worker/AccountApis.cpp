/*
 * Binds the WTS session and NetUser account functions from their system DLLs, with one
 * process-wide instance per library built on the first Get and never torn down. Each wrapper
 * method checks its stored pointer and fails as the real function would, so callers handle a
 * missing export through their normal error path.
 */
#include "AccountApis.h"

// Each query is taken only together with the function that frees what it returns, so no buffer
// is ever handed out that could not be freed.

WtsApi::WtsApi(const wchar_t* fileName) : m_library(fileName) {
    const auto query = m_library.Find<QueryFn>("WTSQuerySessionInformationW");
    const auto free = m_library.Find<FreeFn>("WTSFreeMemory");
    if (query != nullptr && free != nullptr) {
        m_query = query;
        m_free = free;
    }
}

const WtsApi& WtsApi::Get() {
    // A function-local static is built once on the first call, thread-safe since C++11, and shared
    // by every caller until the process ends.
    static const WtsApi api(L"wtsapi32.dll");
    return api;
}

BOOL WtsApi::QuerySessionInformation(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass, LPWSTR* buffer,
                                     DWORD* bytes) const {
    if (m_query == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return m_query(server, sessionId, infoClass, buffer, bytes);
}

void WtsApi::FreeMemory(void* memory) const {
    // A null buffer, as a failed query may leave, is skipped, so deleters may call this
    // unconditionally.
    if (m_free != nullptr && memory != nullptr) m_free(memory);
}

NetApi::NetApi(const wchar_t* fileName) : m_library(fileName) {
    const auto getInfo = m_library.Find<GetInfoFn>("NetUserGetInfo");
    const auto bufferFree = m_library.Find<BufferFreeFn>("NetApiBufferFree");
    if (getInfo != nullptr && bufferFree != nullptr) {
        m_getInfo = getInfo;
        m_bufferFree = bufferFree;
    }
}

const NetApi& NetApi::Get() {
    static const NetApi api(L"netapi32.dll");
    return api;
}

NET_API_STATUS NetApi::UserGetInfo(LPCWSTR server, LPCWSTR userName, DWORD level, LPBYTE* buffer) const {
    if (m_getInfo == nullptr) return ERROR_PROC_NOT_FOUND;
    return m_getInfo(server, userName, level, buffer);
}

void NetApi::BufferFree(void* buffer) const {
    if (m_bufferFree != nullptr && buffer != nullptr) m_bufferFree(buffer);
}
