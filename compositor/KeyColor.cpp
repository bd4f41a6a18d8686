// Key-colour detection of MainChromaKey: the most frequent colour of the top-left 10 x 10
// square of the green-screen video's frame at a quarter of its duration.
#include "MainChromaKey.h"

namespace mattivo {
namespace {

// Closes an engine snapshot source when the scope ends.
class SnapshotSource {
public:
    explicit SnapshotSource(RDVE_HSNAPSHOT snapshot) : snapshot_(snapshot) {}
    ~SnapshotSource() {
        if (snapshot_ != nullptr) rdVEMediaSnapshotClose(snapshot_);
    }
    SnapshotSource(const SnapshotSource&) = delete;
    SnapshotSource& operator=(const SnapshotSource&) = delete;
    RDVE_HSNAPSHOT Get() const { return snapshot_; }

private:
    RDVE_HSNAPSHOT snapshot_;
};

}  // namespace

std::optional<VideoSnapshot> MainChromaKey::GetVideoSnapshot(const std::wstring& path, int64_t time, int32_t width,
                                                             int32_t height) {
    const SnapshotSource snapshot(rdVEMediaSnapshotOpen(WideStrToUtf8(path).get()));
    if (time < 0) time = 0;
    if (snapshot.Get() == nullptr) return std::nullopt;
    // A size of 0 or less is still asked for, with an empty buffer: the engine refuses it.
    VideoSnapshot picture;
    picture.width = width;
    picture.height = height;
    if (width > 0 && height > 0) picture.bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (rdVEMediaSnapshotBGRA(snapshot.Get(), 1, time, width, height, picture.bgra.data()) != 1) return std::nullopt;
    return picture;
}

std::optional<ColourValue> MainChromaKey::GetKeyColor() {
    TAUDIO_TRACK_INFO audio{};
    TVIDEO_TRACK_INFO video{};
    int64_t duration = 0;
    rdVEGetMediaInfoLite(WideStrToUtf8(m_OldVideoPath).get(), &duration, &audio, &video);
    const int64_t time = (duration / 2) / 2;
    const std::optional<VideoSnapshot> picture = GetVideoSnapshot(m_OldVideoPath, time, video.Width, video.Height);
    if (!picture) return std::nullopt;
    return KeyColorOfPicture(picture->bgra.data(), picture->width, picture->height);
}

}  // namespace mattivo
