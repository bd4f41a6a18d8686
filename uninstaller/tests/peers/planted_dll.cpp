// A DLL that someone without administrator rights could plant beside the program under the name
// of a DLL the program uses (msimg32.dll, netapi32.dll, wtsapi32.dll). It carries the functions
// the program takes from those DLLs, so a loader that picks it resolves them, and when it is
// loaded it leaves "<its own path>.loaded" beside itself for the test to find.
#include <windows.h>

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[1024];
    const DWORD length = GetModuleFileNameW(module, path, 1000);
    if (length == 0 || length >= 1000) return TRUE;
    lstrcpyW(path + length, L".loaded");
    const HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    return TRUE;
}

// The exports, under names of their own (the .def file gives them the system's names, which the
// system headers already declare as imports). Each fails as the real call can.
BOOL WINAPI PlantedAlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION) { return FALSE; }
DWORD WINAPI PlantedNetApiBufferFree(LPVOID) { return ERROR_SUCCESS; }
DWORD WINAPI PlantedNetUserGetInfo(LPCWSTR, LPCWSTR, DWORD, LPBYTE*) { return ERROR_ACCESS_DENIED; }
void WINAPI PlantedWTSFreeMemory(PVOID) {}
BOOL WINAPI PlantedWTSQuerySessionInformationW(HANDLE, DWORD, int, LPWSTR*, DWORD*) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

}  // extern "C"
