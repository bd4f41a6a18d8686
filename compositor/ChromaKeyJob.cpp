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

}  // namespace

AspectSize MainChromaKey::GetFrameSizeByType() { return AspectSizeOfCode(m_VideoSize); }

bool MainChromaKey::EngineAccepted(int32_t result, const wchar_t* call) {
    if (result == 1) return true;
    PrintDebugInfo(std::wstring(L"引擎拒绝了 ") + call + L"，返回值:" + Number(result));
    return false;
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
        int32_t r = rdVESetFrameSize(m_hVirual, layout.width, layout.height);
        if (r != 1) PrintDebugInfo(L"rdVESetFrameSize 失败，返回值:" + Number(r));
        accepted = r == 1;
        // Borders worked out for a frame the engine refused would frame another picture.
        if (accepted && layout.hasBorders) {
            r = rdVESetFrameAppendBlackSize(m_hVirual, layout.left, layout.top, layout.right, layout.bottom);
            if (r != 1) PrintDebugInfo(L"rdVESetFrameSize 失败，返回值:" + Number(r));
            accepted = r == 1;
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
    int32_t r = rdVESetMediaDisplayMode(media, 3);
    PrintDebugInfo(L"rdVESetMediaDisplayMode 返回值:" + Number(r));
    if (!EngineAccepted(r, L"rdVESetMediaDisplayMode") ||
        !EngineAccepted(rdVESetMediaShowRect(media, SLIDE_RECT{0.0f, 0.0f, 1.0f, 1.0f}), L"rdVESetMediaShowRect")) {
        return 0;
    }
    r = rdVESetMediaTimeLine(media, 0, 0);
    PrintDebugInfo(L"rdVESetMediaTimeLine 返回值:" + Number(r));
    if (!EngineAccepted(r, L"rdVESetMediaTimeLine")) return 0;
    r = rdVEAddScene(m_hVirual, scene);
    PrintDebugInfo(L"rdVEAddScene 返回值:" + Number(r));
    if (!EngineAccepted(r, L"rdVEAddScene")) return 0;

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
    if (!EngineAccepted(rdVESetMediaDisplayMode(media, 3), L"rdVESetMediaDisplayMode") ||
        !EngineAccepted(rdVESetMediaCutTime(media, 0, m_TotalTime), L"rdVESetMediaCutTime") ||
        !EngineAccepted(rdVESetMediaTimeLine(media, 0, 0), L"rdVESetMediaTimeLine") ||
        !EngineAccepted(rdVESetMediaShowRect(media, m_VideoCoord.empty() ? SLIDE_RECT{0.0f, 0.0f, 1.0f, 1.0f} : m_PosRect),
                        L"rdVESetMediaShowRect")) {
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
                        L"rdVESetMediaChromaKey2") ||
        !EngineAccepted(rdVEAddScene(m_hVirual, pip), L"rdVEAddScene")) {
        return 0;
    }

    if (!m_BgmPath.empty()) {
        int64_t musicDuration = 0;
        TAUDIO_TRACK_INFO musicAudio{};
        TVIDEO_TRACK_INFO musicVideo{};
        r =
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
    if (!EngineAccepted(rdVESetFPS(h, m_videoAttr.Framerate), L"rdVESetFPS")) return 0;
    rdVESetVideoBitrate(h, m_videoAttr.Bitrate);
    rdVESetAudioCodec(h, RecordText(m_audioAttr.Acodec).c_str());
    rdVESetAudioBitrate(h, m_audioAttr.Bitrate);
    rdVESetAudioSamples(h, m_audioAttr.Samples);
    rdVESetAudioChannels(h, m_audioAttr.Channels);
    r = rdVESetOutPath(h, WideStrToUtf8(m_VideoOutPutPath).get());
    PrintDebugInfo(L"rdVESetOutPath 返回值:" + Number(r));
    PrintDebugInfo(L"输出目录:" + m_VideoOutPutPath);

    PrintDebugInfo(L"rdVEEditMedia---启动获取进度的线程");
    auto progress = std::make_unique<TMyThread>(
        m_hVirual, m_ProgressFilePath,
        std::vector<std::wstring>{m_ImagePath, m_OldVideoPath, m_BgmPath, m_VideoOutPutPath});
    progress->SetFreeOnTerminate(true);
    UniqueHandle progressEnded = progress->DuplicateThreadHandle();
    if (progress->Start()) {
        progress.release();  // it frees itself from now on
    } else {
        progressEnded.Reset();
    }
    PrintDebugInfo(L"rdVEEditMedia---线程启动完成，开始编辑");

    r = rdVEEditMedia(h);
    PrintDebugInfo(L"rdVEEditMedia 返回值:" + Number(r));
    // Let the progress thread write its last line ("---100") and close the file before the
    // process ends; it never ends if the engine stops short of 100, hence the bound.
    if (progressEnded) WaitForSingleObject(progressEnded.Get(), kProgressThreadWaitMs);
    return r;
}

}  // namespace mattivo
