/*
 * Declares the library's C interface: undecorated names with the cdecl convention on Windows, and
 * default symbol visibility elsewhere. One header serves both sides: BELVISA_BUILDING picks export
 * or import. Every function returns an int, except the face position query, which returns a
 * FacePosition struct by value.
 */
#pragma once

// The library's exported functions: undecorated C names, cdecl, exported by name.

#if defined(_WIN32)
#define BELVISA_CALL __cdecl
#if defined(BELVISA_BUILDING)
// Defined only while the library itself is compiled, so that its definitions are exported; code
// that uses the header imports them instead.
#define BELVISA_EXPORT __declspec(dllexport)
#else
#define BELVISA_EXPORT __declspec(dllimport)
#endif
#else
#define BELVISA_CALL
// Keeps these symbols visible even if the library is compiled with hidden visibility by default.
#define BELVISA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// A face's rectangle as the engine reports it; all 0 when the engine gave none.
struct FacePosition {
    float left;
    float top;
    float right;
    float bottom;
};

BELVISA_EXPORT int BELVISA_CALL apiFaceBeautyStartEXE(int parent, int x, int y, int width, int height);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautyCloseEXE();
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetImagePath(const char* path);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautyExportImage(const char* path, const char* name);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautyGetFaceNumber();
BELVISA_EXPORT FacePosition BELVISA_CALL apiFaceBeautyGetFacePosition(int index);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautyRefreshWindow();
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetBeautyBlurIntensity(int intensity);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetBeautyBrightIntensity(int intensity);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetFaceParameter(int index, int faceWidth, int chinWidth, int chinHeight,
                                                              int eyeWidth, int eyeHeight, int eyeSlant,
                                                              int eyeDistance, int noseWidth, int noseHeight,
                                                              int mouthWidth, int lipUpper, int lipLower, int smile);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetParent(int parent);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetWindowSite(int x, int y);
BELVISA_EXPORT int BELVISA_CALL apiFaceBeautySetWindowSize(int x, int y, int width, int height);

}  // extern "C"
