// Declarations of the SlideKernel video-editing engine ("SlideKernel.dll") as Mattivo calls it.
//
// Every function uses the standard Windows calling convention and is exported under its
// undecorated name. Paths are NUL-terminated UTF-8, codec and profile names NUL-terminated
// 8-bit text. Times are signed 64-bit values in the engine's own unit (that of the durations
// it reports). Results are int32; 1 means success where Mattivo checks one, and a handle of
// 0 (nullptr) means failure.
//
// The engine itself includes this header with RDVE_API defined as __declspec(dllexport).
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef RDVE_API
#define RDVE_API __declspec(dllimport)
#endif

// Opaque engine objects. They are pointer-sized: 32 bits in the shipped 32-bit program.
using RDVE_HVIRTUAL = void*;   // a virtual video, the composition being built
using RDVE_HSCENE = void*;     // a scene of the virtual video
using RDVE_HMEDIA = void*;     // a medium placed in a scene
using RDVE_HSNAPSHOT = void*;  // an open snapshot source

// The records are exchanged byte for byte with the engine: packed, little-endian, text
// fields ending at their first NUL.
#pragma pack(push, 1)

// A rectangle as fractions of the frame (0..1 covers the whole frame).
struct SLIDE_RECT {
    float Left;
    float Top;
    float Right;
    float Bottom;
};

struct TAUDIO_TRACK_INFO {
    int32_t nIndex;
    char Acodec[64];
    char Acodectag[64];
    int32_t Channels;
    int32_t Samples;
    int32_t Bitrate;
    char szLang[128];
    char szTitle[256];
};

struct TVIDEO_TRACK_INFO {
    int32_t nIndex;
    char Vcodec[64];
    char Vcodectag[64];
    int32_t Width;
    int32_t Height;
    int32_t Bitrate;
    double Framerate;
    double Aspect;
    int32_t nAngle;
    char szLang[128];
    char szTitle[256];
};

#pragma pack(pop)

static_assert(sizeof(SLIDE_RECT) == 16, "SLIDE_RECT layout");
static_assert(offsetof(SLIDE_RECT, Left) == 0, "SLIDE_RECT layout");
static_assert(offsetof(SLIDE_RECT, Top) == 4, "SLIDE_RECT layout");
static_assert(offsetof(SLIDE_RECT, Right) == 8, "SLIDE_RECT layout");
static_assert(offsetof(SLIDE_RECT, Bottom) == 12, "SLIDE_RECT layout");

static_assert(sizeof(TAUDIO_TRACK_INFO) == 528, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, nIndex) == 0, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, Acodec) == 4, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, Acodectag) == 68, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, Channels) == 132, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, Samples) == 136, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, Bitrate) == 140, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, szLang) == 144, "TAUDIO_TRACK_INFO layout");
static_assert(offsetof(TAUDIO_TRACK_INFO, szTitle) == 272, "TAUDIO_TRACK_INFO layout");

static_assert(sizeof(TVIDEO_TRACK_INFO) == 548, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, nIndex) == 0, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Vcodec) == 4, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Vcodectag) == 68, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Width) == 132, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Height) == 136, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Bitrate) == 140, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Framerate) == 144, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, Aspect) == 152, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, nAngle) == 160, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, szLang) == 164, "TVIDEO_TRACK_INFO layout");
static_assert(offsetof(TVIDEO_TRACK_INFO, szTitle) == 292, "TVIDEO_TRACK_INFO layout");

extern "C" {

// Media information: fills what the engine knows about the file into the zeroed outputs.
RDVE_API int32_t __stdcall rdVEGetMediaInfoLite(const char* path, int64_t* duration,
                                                TAUDIO_TRACK_INFO* audio, TVIDEO_TRACK_INFO* video);

// The virtual video and its frame.
RDVE_API RDVE_HVIRTUAL __stdcall rdVEVirtualVideoCreate();
RDVE_API int32_t __stdcall rdVESetFrameSize(RDVE_HVIRTUAL h, int32_t width, int32_t height);
RDVE_API int32_t __stdcall rdVESetFrameAppendBlackSize(RDVE_HVIRTUAL h, int32_t left, int32_t top,
                                                       int32_t right, int32_t bottom);

// Scenes and the media in them.
RDVE_API RDVE_HSCENE __stdcall rdVECreateScene(int64_t start, int64_t end);
RDVE_API RDVE_HSCENE __stdcall rdVECreatePIPScene(int64_t start, int64_t end);
RDVE_API int32_t __stdcall rdVEAddScene(RDVE_HVIRTUAL h, RDVE_HSCENE scene);
RDVE_API int32_t __stdcall rdVEDeleteScene(RDVE_HSCENE scene);
RDVE_API RDVE_HMEDIA __stdcall rdVESceneAddMedia(RDVE_HSCENE scene, const char* path);
RDVE_API int32_t __stdcall rdVESetMediaDisplayMode(RDVE_HMEDIA media, int32_t mode);
RDVE_API int32_t __stdcall rdVESetMediaShowRect(RDVE_HMEDIA media, SLIDE_RECT rect);
RDVE_API int32_t __stdcall rdVESetMediaTimeLine(RDVE_HMEDIA media, int64_t t1, int64_t t2);
RDVE_API int32_t __stdcall rdVESetMediaCutTime(RDVE_HMEDIA media, int64_t t1, int64_t t2);
RDVE_API int32_t __stdcall rdVESetMediaChromaKey2(RDVE_HMEDIA media, int32_t enable, int32_t red,
                                                  int32_t green, int32_t blue, double threshold,
                                                  double softness);

// Background music.
RDVE_API int32_t __stdcall rdVEAddAudioMedia(RDVE_HVIRTUAL h, const char* path, double volume,
                                             int64_t t1, int64_t t2, int64_t t3, int64_t t4);

// Output settings.
RDVE_API int32_t __stdcall rdVESetVideoProfile(RDVE_HVIRTUAL h, const char* name);
RDVE_API int32_t __stdcall rdVESetVideoCodec(RDVE_HVIRTUAL h, const char* name);
RDVE_API int32_t __stdcall rdVESetAudioCodec(RDVE_HVIRTUAL h, const char* name);
RDVE_API int32_t __stdcall rdVESetFPS(RDVE_HVIRTUAL h, double fps);
RDVE_API int32_t __stdcall rdVESetVideoBitrate(RDVE_HVIRTUAL h, int32_t bitrate);
RDVE_API int32_t __stdcall rdVESetAudioBitrate(RDVE_HVIRTUAL h, int32_t bitrate);
RDVE_API int32_t __stdcall rdVESetAudioSamples(RDVE_HVIRTUAL h, int32_t samples);
RDVE_API int32_t __stdcall rdVESetAudioChannels(RDVE_HVIRTUAL h, int32_t channels);
RDVE_API int32_t __stdcall rdVESetOutPath(RDVE_HVIRTUAL h, const char* path);

// Export: rdVEEditMedia blocks until the export has ended; rdVEEditProgressEx is called from a
// second thread meanwhile and reports percent, exactly 100 when finished.
RDVE_API int32_t __stdcall rdVEEditMedia(RDVE_HVIRTUAL h);
RDVE_API double __stdcall rdVEEditProgressEx(RDVE_HVIRTUAL h);

// Snapshots: the buffer of width * height * 4 bytes receives the frame row by row, each pixel
// as blue, green, red, alpha.
RDVE_API RDVE_HSNAPSHOT __stdcall rdVEMediaSnapshotOpen(const char* path);
RDVE_API int32_t __stdcall rdVEMediaSnapshotBGRA(RDVE_HSNAPSHOT snapshot, int32_t kind, int64_t time,
                                                 int32_t width, int32_t height, uint8_t* buffer);
RDVE_API int32_t __stdcall rdVEMediaSnapshotClose(RDVE_HSNAPSHOT snapshot);

}  // extern "C"
