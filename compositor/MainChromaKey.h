#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameLayout.h"
#include "KeyColorVote.h"
#include "Unit_RDVEInterface.h"

namespace mattivo {

// A frame taken from the engine: width x height pixels of blue, green, red, alpha bytes.
struct VideoSnapshot {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;
};

// Mattivo's one job object: the options of the run, the green-screen video's media
// information and the engine's virtual video, with the steps that build the chroma-key
// composition and export it.
class MainChromaKey {
public:
    MainChromaKey() = default;
    MainChromaKey(const MainChromaKey&) = delete;
    MainChromaKey& operator=(const MainChromaKey&) = delete;

    // Parses the arguments pass by pass, runs the job on the last one and prints the result
    // line. Returns the process exit code it settles on. A malformed number throws
    // ConversionError.
    int CheckParam(const std::vector<std::wstring>& Tempstr);
    // Traces one text to the Windows debug output.
    void PrintDebugInfo(const std::wstring& strDebug);

private:
    void OutputDebugInfo(const std::wstring& strDebug);
    std::optional<VideoSnapshot> GetVideoSnapshot(const std::wstring& path, int64_t time, int32_t width,
                                                  int32_t height);
    std::optional<ColourValue> GetKeyColor();
    // A new NUL-terminated UTF-8 copy of a text, up to its first NUL, for one engine call;
    // GetUtf8Length is the copy's size in bytes, its NUL included.
    std::unique_ptr<char[]> WideStrToUtf8(const std::wstring& text);
    int GetUtf8Length(const std::wstring& text);
    // False when the engine refused the frame or its borders.
    bool CreateVirualVideo();
    // True when the engine took a step (result 1); otherwise traces `refusal` and the result.
    bool EngineAccepted(int32_t result, const std::wstring& refusal);
    // Traces a step's result, whatever it is, as "<call> 返回值:<result>"; true when it was 1.
    bool TracedAccepted(const wchar_t* call, int32_t result);
    AspectSize GetFrameSizeByType();
    int32_t MakeChromaKeyVideo();

    int FinishParam();
    void ApplyOption(const std::wstring& opt, const std::wstring& v);

    std::wstring m_ImagePath;
    std::wstring m_OldVideoPath;
    std::wstring m_BgmPath;
    std::wstring m_rgbCode;
    double m_dbThreshold = 0.0;
    BOOL m_BgmIsLoop = FALSE;
    int32_t m_Volume = 0;
    int32_t m_VideoSize = 0;
    int32_t m_VideoRatio = 0;
    std::wstring m_VideoCoord;
    std::wstring m_VideoOutPutPath;
    std::wstring m_ProgressFilePath;
    TAUDIO_TRACK_INFO m_audioAttr{};
    TVIDEO_TRACK_INFO m_videoAttr{};
    SIZE FszFrame{};
    SLIDE_RECT m_PosRect{};
    int64_t m_TotalTime = 0;

public:
    RDVE_HVIRTUAL m_hVirual = nullptr;
};

}  // namespace mattivo
