// The job steps of MainChromaKey: the virtual video with its frame, the background and keyed
// scenes, the music, the output settings and the export.
#include <cstring>

#include "JobSettings.h"
#include "MainChromaKey.h"
#include "TMyThread.h"

namespace mattivo {
namespace {

// How long the program waits, after the export has returned, for the progress thread to
// write its last line and close the file (it pauses a second after each line).
constexpr DWORD kProgressThreadWaitMs = 5000;

// A codec name of a track record: its characters up to the first NUL, at most the field.
template <size_t N>
std::string RecordText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

std::wstring Number(int32_t value) { return std::to_wstring(value); }

// The trace of a refused step whose result is not traced otherwise.
std::wstring Refused(const wchar_t* call) { return std::wstring(L"引擎拒绝了 ") + call + L"，返回值:"; }

// The borders complete the frame: a refusal of either is traced with the frame's text.
constexpr wchar_t kFrameRefused[] = L"rdVESetFrameSize 失败，返回值:";

}  // namespace

AspectSize MainChromaKey::GetFrameSizeByType() { return AspectSizeOfCode(m_VideoSize); }

bool MainChromaKey::EngineAccepted(int32_t result, const std::wstring& refusal) {
    if (result == 1) return true;
    PrintDebugInfo(refusal + Number(result));
    return false;
}

bool MainChromaKey::TracedAccepted(const wchar_t* call, int32_t result) {
    PrintDebugInfo(call + (L" 返回值:" + Number(result)));
    return result == 1;
}

bool MainChromaKey::CreateVirualVideo() {
    PrintDebugInfo(L"rdVEVirtualVideoCreate");
    m_hVirual = rdVEVirtualVideoCreate();
    FszFrame.cx = m_videoAttr.Width;
    FszFrame.cy = m_videoAttr.Height;
    bool accepted = true;
    // Without a virtual video or a known source size the frame stays as the engine has it.
    if (m_hVirual != nullptr && FszFrame.cx > 0 && FszFrame.cy > 0) {
        const FrameLayout layout = ComputeFrameLayout(FszFrame.cx, FszFrame.cy, GetFrameSizeByType());
        FszFrame.cx = layout.evenWidth;
        FszFrame.cy = layout.evenHeight;
        accepted = EngineAccepted(rdVESetFrameSize(m_hVirual, layout.width, layout.height), kFrameRefused);
        // Borders worked out for a frame the engine refused would frame another picture.
        if (accepted && layout.hasBorders) {
            accepted = EngineAccepted(
                rdVESetFrameAppendBlackSize(m_hVirual, layout.left, layout.top, layout.right, layout.bottom),
                kFrameRefused);
        }
    }
    PrintDebugInfo(L"EXIT CreateVirualVideo");
    return accepted;
}

int32_t MainChromaKey::MakeChromaKeyVideo() {
    // A step the engine refuses would export another video than the one asked for, reported as
    // made: every refused step ends the job with the failure result instead.
    const bool frameAccepted = CreateVirualVideo();
    if (m_hVirual == nullptr) {
        PrintDebugInfo(L"虚拟视频创建失败");
        return 0;
    }
    if (!frameAccepted) return 0;
    PrintDebugInfo(L"虚拟视频创建成功");

    // Background scene: the picture over the whole frame.
    const RDVE_HSCENE scene = rdVECreateScene(0, m_TotalTime);
    RDVE_HMEDIA media = rdVESceneAddMedia(scene, WideStrToUtf8(m_ImagePath).get());
    PrintDebugInfo(L"背景图输入目录:" + m_ImagePath);
    if (media == nullptr) {
        rdVEDeleteScene(scene);
        // Without its picture the composite would show black where the key colour was.
        PrintDebugInfo(L"背景图无法读取");
        return 0;
    }
    if (!TracedAccepted(L"rdVESetMediaDisplayMode", rdVESetMediaDisplayMode(media, 3)) ||
        !EngineAccepted(rdVESetMediaShowRect(media, SLIDE_RECT{0.0f, 0.0f, 1.0f, 1.0f}),
                        Refused(L"rdVESetMediaShowRect")) ||
        !TracedAccepted(L"rdVESetMediaTimeLine", rdVESetMediaTimeLine(media, 0, 0)) ||
        !TracedAccepted(L"rdVEAddScene", rdVEAddScene(m_hVirual, scene))) {
        return 0;
    }

    // Keyed scene: the green-screen video in its rectangle, its key colour taken out.
    const RDVE_HSCENE pip = rdVECreatePIPScene(0, m_TotalTime);
    PrintDebugInfo(L"绿幕视频输入目录:" + m_OldVideoPath);
    media = rdVESceneAddMedia(pip, WideStrToUtf8(m_OldVideoPath).get());
    if (media == nullptr) {
        rdVEDeleteScene(pip);
        // Without the green-screen video the composite would be the background alone.
        PrintDebugInfo(L"绿幕视频无法读取");
        return 0;
    }
    if (!EngineAccepted(rdVESetMediaDisplayMode(media, 3), Refused(L"rdVESetMediaDisplayMode")) ||
        !EngineAccepted(rdVESetMediaCutTime(media, 0, m_TotalTime), Refused(L"rdVESetMediaCutTime")) ||
        !EngineAccepted(rdVESetMediaTimeLine(media, 0, 0), Refused(L"rdVESetMediaTimeLine")) ||
        !EngineAccepted(rdVESetMediaShowRect(media, m_VideoCoord.empty() ? SLIDE_RECT{0.0f, 0.0f, 1.0f, 1.0f} : m_PosRect),
                        Refused(L"rdVESetMediaShowRect"))) {
        return 0;
    }

    KeyRgb key;
    if (m_rgbCode.empty()) {
        const std::optional<ColourValue> colour = GetKeyColor();
        if (!colour) {
            // Keying black by default would wreck the video; better no video at all.
            PrintDebugInfo(L"未能取得抠像颜色");
            return 0;
        }
        key.red = static_cast<int32_t>(*colour & 0xFF);
        key.green = static_cast<int32_t>((*colour >> 8) & 0xFF);
        key.blue = static_cast<int32_t>((*colour >> 16) & 0xFF);
    } else {
        key = ParseRgbCode(m_rgbCode);
    }
    m_dbThreshold = EffectiveThreshold(m_dbThreshold);
    if (!EngineAccepted(rdVESetMediaChromaKey2(media, 1, key.red, key.green, key.blue, m_dbThreshold, 0.1),
                        Refused(L"rdVESetMediaChromaKey2")) ||
        !EngineAccepted(rdVEAddScene(m_hVirual, pip), Refused(L"rdVEAddScene"))) {
        return 0;
    }

    if (!m_BgmPath.empty()) {
        int64_t musicDuration = 0;
        TAUDIO_TRACK_INFO musicAudio{};
        TVIDEO_TRACK_INFO musicVideo{};
        const int32_t r =
            rdVEGetMediaInfoLite(WideStrToUtf8(m_BgmPath).get(), &musicDuration, &musicAudio, &musicVideo);
        const MusicTimes times = ComputeMusicTimes(m_TotalTime, musicDuration, m_BgmIsLoop != FALSE);
        rdVEAddAudioMedia(m_hVirual, WideStrToUtf8(m_BgmPath).get(), MusicVolume(m_Volume), times.t1, times.t2,
                          times.t3, times.t4);
        PrintDebugInfo(L"rdVEAddScene 返回值:" + Number(r));
    }

    // Output settings follow the green-screen video.
    const RDVE_HVIRTUAL h = m_hVirual;
    rdVESetVideoProfile(h, "high");
    rdVESetVideoCodec(h, RecordText(m_videoAttr.Vcodec).c_str());
    // The output's rate decides its number of frames: one the engine cannot keep is no output.
    if (!EngineAccepted(rdVESetFPS(h, m_videoAttr.Framerate), Refused(L"rdVESetFPS"))) return 0;
    rdVESetVideoBitrate(h, m_videoAttr.Bitrate);
    rdVESetAudioCodec(h, RecordText(m_audioAttr.Acodec).c_str());
    rdVESetAudioBitrate(h, m_audioAttr.Bitrate);
    rdVESetAudioSamples(h, m_audioAttr.Samples);
    rdVESetAudioChannels(h, m_audioAttr.Channels);
    const int32_t outPathResult = rdVESetOutPath(h, WideStrToUtf8(m_VideoOutPutPath).get());
    PrintDebugInfo(L"rdVESetOutPath 返回值:" + Number(outPathResult));
    PrintDebugInfo(L"输出目录:" + m_VideoOutPutPath);

    PrintDebugInfo(L"rdVEEditMedia---启动获取进度的线程");
    auto progress = std::make_unique<TMyThread>(
        m_hVirual, m_ProgressFilePath,
        std::vector<std::wstring>{m_ImagePath, m_OldVideoPath, m_BgmPath, m_VideoOutPutPath});
    progress->SetFreeOnTerminate(true);
    win32::UniqueHandle progressEnded = progress->DuplicateThreadHandle();
    if (progress->Start()) {
        progress.release();  // it frees itself from now on
    } else {
        progressEnded.Reset();
    }
    PrintDebugInfo(L"rdVEEditMedia---线程启动完成，开始编辑");

    const int32_t r = rdVEEditMedia(h);
    PrintDebugInfo(L"rdVEEditMedia 返回值:" + Number(r));
    // Let the progress thread write its last line ("---100") and close the file before the
    // process ends; it never ends if the engine stops short of 100, hence the bound.
    if (progressEnded) WaitForSingleObject(progressEnded.Get(), kProgressThreadWaitMs);
    return r;
}

}  // namespace mattivo
