// A small host for the library: loads it by path, resolves the thirteen exports by name, has
// it start the engine from player/ below the current directory, calls every export once and
// prints what came back.
#include "BelvisaApi.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Handle returned by dlopen in main; Resolve looks every export up in it, so it must be set before
// the first BELVISA_RESOLVE.
void* g_library = nullptr;

// Looks up one export and casts it to the type of the declaration of the same name in
// BelvisaApi.h; a missing export ends the process with status 1 instead of returning null.
template <typename Function>
Function* Resolve(const char* name) {
    void* const address = dlsym(g_library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "BelvisaDemoHost: the library exports no %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<Function*>(address);
}

// Declares a local named like the export, which hides the header's declaration, so the calls below
// go through the loaded library; #name gives the string that dlsym needs.
#define BELVISA_RESOLVE(name) const auto name = Resolve<decltype(::name)>(#name)

}  // namespace

int main(int argc, char* argv[]) {
    // Exit status 2 means wrong usage; 1 means the library could not be loaded or lacks an export.
    if (argc != 2) {
        std::fprintf(stderr, "usage: BelvisaDemoHost <path of the Belvisa library>\n");
        return 2;
    }
    // RTLD_NOW binds all of the library's symbols now, so a missing dependency fails here with
    // dlerror's text; RTLD_LOCAL keeps its symbols out of libraries loaded later.
    g_library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (g_library == nullptr) {
        std::fprintf(stderr, "BelvisaDemoHost: %s\n", dlerror());
        return 1;
    }
    BELVISA_RESOLVE(apiFaceBeautyStartEXE);
    BELVISA_RESOLVE(apiFaceBeautyCloseEXE);
    BELVISA_RESOLVE(apiFaceBeautySetImagePath);
    BELVISA_RESOLVE(apiFaceBeautyExportImage);
    BELVISA_RESOLVE(apiFaceBeautyGetFaceNumber);
    BELVISA_RESOLVE(apiFaceBeautyGetFacePosition);
    BELVISA_RESOLVE(apiFaceBeautyRefreshWindow);
    BELVISA_RESOLVE(apiFaceBeautySetBeautyBlurIntensity);
    BELVISA_RESOLVE(apiFaceBeautySetBeautyBrightIntensity);
    BELVISA_RESOLVE(apiFaceBeautySetFaceParameter);
    BELVISA_RESOLVE(apiFaceBeautySetParent);
    BELVISA_RESOLVE(apiFaceBeautySetWindowSite);
    BELVISA_RESOLVE(apiFaceBeautySetWindowSize);

    // The engine is started before any other call; each value is printed as returned and never
    // checked, so a failing call shows only in the output, not in the exit status.
    std::printf("apiFaceBeautyStartEXE(0, 100, 80, 640, 480) = %d\n", apiFaceBeautyStartEXE(0, 100, 80, 640, 480));
    std::printf("apiFaceBeautySetParent(0) = %d\n", apiFaceBeautySetParent(0));
    std::printf("apiFaceBeautySetWindowSite(120, 90) = %d\n", apiFaceBeautySetWindowSite(120, 90));
    std::printf("apiFaceBeautySetWindowSize(120, 90, 800, 600) = %d\n",
                apiFaceBeautySetWindowSize(120, 90, 800, 600));
    std::printf("apiFaceBeautySetImagePath(\"photos/portrait.png\") = %d\n",
                apiFaceBeautySetImagePath("photos/portrait.png"));
    std::printf("apiFaceBeautySetBeautyBlurIntensity(40) = %d\n", apiFaceBeautySetBeautyBlurIntensity(40));
    std::printf("apiFaceBeautySetBeautyBrightIntensity(25) = %d\n", apiFaceBeautySetBeautyBrightIntensity(25));
    std::printf("apiFaceBeautySetFaceParameter(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5, 15, 35) = %d\n",
                apiFaceBeautySetFaceParameter(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5, 15, 35));
    std::printf("apiFaceBeautyRefreshWindow() = %d\n", apiFaceBeautyRefreshWindow());
    std::printf("apiFaceBeautyGetFaceNumber() = %d\n", apiFaceBeautyGetFaceNumber());
    const FacePosition position = apiFaceBeautyGetFacePosition(2);
    std::printf("apiFaceBeautyGetFacePosition(2) = {left %g, top %g, right %g, bottom %g}\n", position.left,
                position.top, position.right, position.bottom);
    std::printf("apiFaceBeautyExportImage(\"photos/out\", \"portrait-beautified.png\") = %d\n",
                apiFaceBeautyExportImage("photos/out", "portrait-beautified.png"));
    std::printf("apiFaceBeautyCloseEXE() = %d\n", apiFaceBeautyCloseEXE());
    // The library stays loaded: its worker thread runs until the process ends.
    return 0;
}
