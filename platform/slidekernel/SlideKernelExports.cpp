// The engine's exported functions: each checks its handles and arguments, changes or reads the
// engine's objects under their lock, journals itself and never lets an exception out.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "EngineObjects.h"
#include "Exporter.h"
#include "Journal.h"
#include "LayerDrawing.h"
#include "TestControls.h"
#include "VideoLimits.h"
#define RDVE_API  // the names are exported by SlideKernel.def, undecorated
#include "Unit_RDVEInterface.h"

using namespace slidekernel;

namespace {

// Bounds a frame with its black borders and the size a snapshot is asked for. Frames go up to
// kMaxFrameSide (8192), so borders can at most double a side: 4096 + 8192 + 4096 = 16384 passes,
// and a left border one wider is refused.
constexpr int kMaxOutputSide = 16384;
// How long an export with scripted progress waits for the test to poll every scripted value before
// it returns anyway.
constexpr auto kScriptBound = std::chrono::minutes(1);

// A handle is the table key cast to a pointer and back. It is never dereferenced here, so a stale
// or made-up handle only fails the lookup.
uintptr_t Id(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }
void* HandleOf(uintptr_t id) { return reinterpret_cast<void*>(id); }

template <typename Result, typename Work>
Result Safely(Result failure, Work work) noexcept {
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Runs `change` on the object behind a handle under the engine lock; 0 for an unknown handle.
template <typename T, typename Change>
int32_t ChangeObject(HandleTable<T> EngineObjects::*table, const void* handle, Change change) noexcept {
    // A change that returns false also yields 0, so to the caller a refused value and an unknown
    // handle look alike. `change` runs under the engine's std::mutex, which is not recursive, so
    // it must not call anything that takes that lock again.
    return Safely<int32_t>(0, [&] {
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        const std::shared_ptr<T> object = (engine.*table).Find(Id(handle));
        return object && change(*object) ? 1 : 0;
    });
}

// A null name is refused; an empty one is stored.
int32_t SetVideoText(RDVE_HVIRTUAL h, const char* name, std::string VirtualVideo::*field) {
    return ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
        if (name == nullptr) return false;
        video.*field = name;
        return true;
    });
}

// Refuses only negatives; zero is stored.
int32_t SetVideoNumber(RDVE_HVIRTUAL h, int32_t value, int VirtualVideo::*field) {
    return ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
        if (value < 0) return false;
        video.*field = value;
        return true;
    });
}

// The scene is built before the lock is taken. Start and end are stored as given, with no check of
// their order.
RDVE_HSCENE CreateScene(int64_t start, int64_t end, bool pictureInPicture) {
    return Safely<RDVE_HSCENE>(nullptr, [&] {
        auto scene = std::make_shared<SceneObject>();
        scene->start = start;
        scene->end = end;
        scene->pictureInPicture = pictureInPicture;
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        return HandleOf(engine.scenes.Add(std::move(scene), engine.NewHandle()));
    });
}

// What a call answers: its own result, or 0 when the test run has the engine refuse it.
int32_t Answer(const char* call, int32_t result) { return RefusedByTest(call) ? 0 : result; }

// The member pointers choose which pair of the layer is set. Both times must be non-negative, and
// their order is not checked.
int32_t SetMediaTimes(RDVE_HMEDIA media, int64_t t1, int64_t t2, int64_t MediaLayer::*first,
                      int64_t MediaLayer::*second) {
    return ChangeObject(&EngineObjects::media, media, [&](MediaObject& object) {
        if (t1 < 0 || t2 < 0) return false;
        object.layer.*first = t1;
        object.layer.*second = t2;
        return true;
    });
}

}  // namespace

extern "C" {

// Returns 1 once the file opens, even with neither track. A null pointer, or a struct whose track
// is absent, is left untouched, so the caller sees whatever it held before.
int32_t __stdcall rdVEGetMediaInfoLite(const char* path, int64_t* duration, TAUDIO_TRACK_INFO* audio,
                                       TVIDEO_TRACK_INFO* video) {
    const int32_t result = Safely<int32_t>(0, [&] {
        const auto source = path ? OpenMedia(path) : nullptr;
        if (!source) return 0;
        const MediaInfo& info = source->Info();
        if (duration) *duration = info.durationMs;
        if (audio && info.hasAudio) {
            CopyText(audio->Acodec, info.audioCodec);
            audio->Channels = info.channels;
            audio->Samples = info.sampleRate;
            audio->Bitrate = info.audioBitrate;
        }
        if (video && info.hasVideo) {
            CopyText(video->Vcodec, info.videoCodec);
            video->Width = info.width;
            video->Height = info.height;
            video->Bitrate = info.videoBitrate;
            video->Framerate = info.frameRate;
            video->Aspect = info.aspect;
        }
        return 1;
    });
    JournalEntry("rdVEGetMediaInfoLite").Text(path).Result(result);
    return result;
}

// The progress script is read from the environment here, at creation, so a test must set it before
// creating the video.
RDVE_HVIRTUAL __stdcall rdVEVirtualVideoCreate() {
    const RDVE_HVIRTUAL h = Safely<RDVE_HVIRTUAL>(nullptr, [] {
        auto video = std::make_shared<VirtualVideo>();
        video->progress = std::make_shared<ExportProgress>(ScriptedProgress());
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        return HandleOf(engine.videos.Add(std::move(video), engine.NewHandle()));
    });
    JournalEntry("rdVEVirtualVideoCreate").Result(h);
    return h;
}

// Sides from 1 to 8192 are kept. Borders given through rdVESetFrameAppendBlackSize are checked
// against whatever size is set at the time they are given.
int32_t __stdcall rdVESetFrameSize(RDVE_HVIRTUAL h, int32_t width, int32_t height) {
    const int32_t result = ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
        if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return false;
        video.frameWidth = width;
        video.frameHeight = height;
        return true;
    });
    JournalEntry("rdVESetFrameSize").Handle(h).Int(width).Int(height).Result(result);
    return result;
}

int32_t __stdcall rdVESetFrameAppendBlackSize(RDVE_HVIRTUAL h, int32_t left, int32_t top, int32_t right,
                                              int32_t bottom) {
    // The change is applied first, as Answer's argument; only then may the test switch turn the
    // result into 0, with the borders already set.
    const int32_t result = Answer("rdVESetFrameAppendBlackSize",
                                  ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
                                      for (const int32_t side : {left, top, right, bottom}) {
                                          if (side < 0 || side > kMaxFrameSide) return false;
                                      }
                                      // Each term is at most 8192, so the sums cannot overflow.
                                      // The frame size used is the one current at this call.
                                      if (left + video.frameWidth + right > kMaxOutputSide ||
                                          top + video.frameHeight + bottom > kMaxOutputSide) {
                                          return false;
                                      }
                                      video.borders = FrameBorders{left, top, right, bottom};
                                      return true;
                                  }));
    JournalEntry("rdVESetFrameAppendBlackSize").Handle(h).Int(left).Int(top).Int(right).Int(bottom).Result(result);
    return result;
}

RDVE_HSCENE __stdcall rdVECreateScene(int64_t start, int64_t end) {
    // Both kinds of scene go through CreateScene; only the picture-in-picture flag differs.
    const RDVE_HSCENE scene = CreateScene(start, end, false);
    JournalEntry("rdVECreateScene").Int(start).Int(end).Result(scene);
    return scene;
}

RDVE_HSCENE __stdcall rdVECreatePIPScene(int64_t start, int64_t end) {
    const RDVE_HSCENE scene = CreateScene(start, end, true);
    JournalEntry("rdVECreatePIPScene").Int(start).Int(end).Result(scene);
    return scene;
}

// The video shares ownership of the scene, so deleting the scene's handle later does not take the
// scene from the video. The same scene may be added more than once, and each addition stays in the
// list. A video that is exporting takes no new scene.
int32_t __stdcall rdVEAddScene(RDVE_HVIRTUAL h, RDVE_HSCENE scene) {
    const int32_t result = Answer("rdVEAddScene", Safely<int32_t>(0, [&] {
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        const auto video = engine.videos.Find(Id(h));
        const auto added = engine.scenes.Find(Id(scene));
        if (!video || !added || video->exporting) return 0;
        video->scenes.push_back(added);
        return 1;
    }));
    JournalEntry("rdVEAddScene").Handle(h).Handle(scene).Result(result);
    return result;
}

int32_t __stdcall rdVEDeleteScene(RDVE_HSCENE scene) {
    const int32_t result = Safely<int32_t>(0, [&] {
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        // A virtual video that took the scene keeps it; only the handles go.
        const auto deleted = engine.scenes.Find(Id(scene));
        if (!deleted) return 0;
        // The scene's media stay in the media table, so their handles still change the objects
        // that the scene, and any video holding it, share.
        engine.scenes.Remove(Id(scene));
        return 1;
    });
    JournalEntry("rdVEDeleteScene").Handle(scene).Result(result);
    return result;
}

RDVE_HMEDIA __stdcall rdVESceneAddMedia(RDVE_HSCENE scene, const char* path) {
    const RDVE_HMEDIA media = Safely<RDVE_HMEDIA>(nullptr, [&]() -> RDVE_HMEDIA {
        // Only media with pictures can be placed; the file is read once here to know.
        const auto source = path ? OpenMedia(path) : nullptr;
        if (!source || !source->Info().hasVideo) return nullptr;
        // OpenMedia has already run outside the lock, so reading the file does not hold up other
        // calls.
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        const auto owner = engine.scenes.Find(Id(scene));
        if (!owner) return nullptr;
        auto object = std::make_shared<MediaObject>();
        object->layer.path = path;
        // The scene and the media table share the object, so changes made through the media handle
        // reach the scene.
        owner->media.push_back(object);
        return HandleOf(engine.media.Add(std::move(object), engine.NewHandle()));
    });
    JournalEntry("rdVESceneAddMedia").Handle(scene).Text(path).Result(media);
    return media;
}

int32_t __stdcall rdVESetMediaDisplayMode(RDVE_HMEDIA media, int32_t mode) {
    const int32_t result = Answer("rdVESetMediaDisplayMode",
                                  ChangeObject(&EngineObjects::media, media, [&](MediaObject& object) {
                                      // Any mode value is stored; nothing here checks it.
                                      object.layer.displayMode = mode;
                                      return true;
                                  }));
    JournalEntry("rdVESetMediaDisplayMode").Handle(media).Int(mode).Result(result);
    return result;
}

int32_t __stdcall rdVESetMediaShowRect(RDVE_HMEDIA media, SLIDE_RECT rect) {
    // A rectangle that drawing would pass over is refused here, so that the caller learns of it.
    const ShowRect placed{rect.Left, rect.Top, rect.Right, rect.Bottom};
    const int32_t result = ChangeObject(&EngineObjects::media, media, [&](MediaObject& object) {
        // A rectangle that Placeable refuses leaves the earlier one in place.
        if (!Placeable(placed)) return false;
        object.layer.rect = placed;
        return true;
    });
    JournalEntry("rdVESetMediaShowRect").Handle(media).Rect(rect.Left, rect.Top, rect.Right, rect.Bottom).Result(result);
    return result;
}

int32_t __stdcall rdVESetMediaTimeLine(RDVE_HMEDIA media, int64_t t1, int64_t t2) {
    const int32_t result = Answer("rdVESetMediaTimeLine",
                                  SetMediaTimes(media, t1, t2, &MediaLayer::timeLineStart, &MediaLayer::timeLineEnd));
    JournalEntry("rdVESetMediaTimeLine").Handle(media).Int(t1).Int(t2).Result(result);
    return result;
}

int32_t __stdcall rdVESetMediaCutTime(RDVE_HMEDIA media, int64_t t1, int64_t t2) {
    // Same checks as the time line, applied to the cut pair; this call has no test refusal.
    const int32_t result = SetMediaTimes(media, t1, t2, &MediaLayer::cutStart, &MediaLayer::cutEnd);
    JournalEntry("rdVESetMediaCutTime").Handle(media).Int(t1).Int(t2).Result(result);
    return result;
}

int32_t __stdcall rdVESetMediaChromaKey2(RDVE_HMEDIA media, int32_t enable, int32_t red, int32_t green,
                                         int32_t blue, double threshold, double softness) {
    const int32_t result = ChangeObject(&EngineObjects::media, media, [&](MediaObject& object) {
        // Any non-zero enable turns the key on; colour, threshold and softness are stored
        // unchecked.
        object.layer.key = ColourKey{enable != 0, red, green, blue, threshold, softness};
        return true;
    });
    JournalEntry("rdVESetMediaChromaKey2")
        .Handle(media).Int(enable).Int(red).Int(green).Int(blue).Real(threshold).Real(softness)
        .Result(result);
    return result;
}

int32_t __stdcall rdVEAddAudioMedia(RDVE_HVIRTUAL h, const char* path, double volume, int64_t t1,
                                    int64_t t2, int64_t t3, int64_t t4) {
    const int32_t result = Safely<int32_t>(0, [&] {
        // The file is opened outside the engine lock and only files with audio are taken; the
        // volume and the four times are kept as given.
        const auto source = path ? OpenMedia(path) : nullptr;
        if (!source || !source->Info().hasAudio) return 0;
        // ChangeObject's result becomes this call's result: 0 for an unknown handle, even after
        // the file was read.
        return ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
            video.audio.push_back(AudioTrack{path, volume, {t1, t2, t3, t4}});
            return true;
        });
    });
    JournalEntry("rdVEAddAudioMedia").Handle(h).Text(path).Real(volume).Int(t1).Int(t2).Int(t3).Int(t4).Result(result);
    return result;
}

int32_t __stdcall rdVESetVideoProfile(RDVE_HVIRTUAL h, const char* name) {
    const int32_t result = SetVideoText(h, name, &VirtualVideo::videoProfile);
    JournalEntry("rdVESetVideoProfile").Handle(h).Text(name).Result(result);
    return result;
}

int32_t __stdcall rdVESetVideoCodec(RDVE_HVIRTUAL h, const char* name) {
    const int32_t result = SetVideoText(h, name, &VirtualVideo::videoCodec);
    JournalEntry("rdVESetVideoCodec").Handle(h).Text(name).Result(result);
    return result;
}

int32_t __stdcall rdVESetAudioCodec(RDVE_HVIRTUAL h, const char* name) {
    const int32_t result = SetVideoText(h, name, &VirtualVideo::audioCodec);
    JournalEntry("rdVESetAudioCodec").Handle(h).Text(name).Result(result);
    return result;
}

int32_t __stdcall rdVESetFPS(RDVE_HVIRTUAL h, double fps) {
    const int32_t result = ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
        // Accepts finite rates from 0.1 to 1000 frames a second; NaN, infinities, 0 and 0.05 are
        // refused.
        if (!KeepableFrameRate(fps)) return false;
        video.framesPerSecond = fps;
        return true;
    });
    JournalEntry("rdVESetFPS").Handle(h).Real(fps).Result(result);
    return result;
}

int32_t __stdcall rdVESetVideoBitrate(RDVE_HVIRTUAL h, int32_t bitrate) {
    const int32_t result = SetVideoNumber(h, bitrate, &VirtualVideo::videoBitrate);
    JournalEntry("rdVESetVideoBitrate").Handle(h).Int(bitrate).Result(result);
    return result;
}

int32_t __stdcall rdVESetAudioBitrate(RDVE_HVIRTUAL h, int32_t bitrate) {
    const int32_t result = SetVideoNumber(h, bitrate, &VirtualVideo::audioBitrate);
    JournalEntry("rdVESetAudioBitrate").Handle(h).Int(bitrate).Result(result);
    return result;
}

int32_t __stdcall rdVESetAudioSamples(RDVE_HVIRTUAL h, int32_t samples) {
    const int32_t result = SetVideoNumber(h, samples, &VirtualVideo::audioSamples);
    JournalEntry("rdVESetAudioSamples").Handle(h).Int(samples).Result(result);
    return result;
}

int32_t __stdcall rdVESetAudioChannels(RDVE_HVIRTUAL h, int32_t channels) {
    const int32_t result = SetVideoNumber(h, channels, &VirtualVideo::audioChannels);
    JournalEntry("rdVESetAudioChannels").Handle(h).Int(channels).Result(result);
    return result;
}

int32_t __stdcall rdVESetOutPath(RDVE_HVIRTUAL h, const char* path) {
    const int32_t result = ChangeObject(&EngineObjects::videos, h, [&](VirtualVideo& video) {
        // A null or empty path is refused; nothing here checks that its folder exists.
        if (path == nullptr || *path == '\0') return false;
        video.outPath = path;
        return true;
    });
    JournalEntry("rdVESetOutPath").Handle(h).Text(path).Result(result);
    return result;
}

// Runs the export on the caller's thread. The video is marked exporting and copied under the lock,
// and the lock is released during the export so that progress polls and calls on other handles go
// on. Results: 0 for an unknown handle or a video already exporting, 1 when written, -1 when the
// export failed or threw, or else the test's forced value.
int32_t __stdcall rdVEEditMedia(RDVE_HVIRTUAL h) {
    const int32_t result = Safely<int32_t>(0, [&] {
        EngineObjects& engine = EngineObjects::Instance();
        std::shared_ptr<VirtualVideo> video;
        Composition composition;
        {
            std::lock_guard<std::mutex> lock(engine.lock);
            video = engine.videos.Find(Id(h));
            // A second export of the same video while one runs gets 0 here.
            if (!video || video->exporting) return 0;
            video->exporting = true;
            // The export works on this copy, taken under the lock, not on the live video.
            composition = video->Snapshot();
        }
        // Its own Safely keeps a throwing export from skipping the reset of `exporting` below.
        const bool written = Safely(false, [&] { return ExportComposition(composition, *video->progress); });
        if (!written) video->progress->Report(-1);  // also when the export was cut short by an exception
        // Returns only once the test has polled every scripted value, or after kScriptBound.
        if (video->progress->Scripted()) video->progress->WaitForScript(kScriptBound);
        {
            std::lock_guard<std::mutex> lock(engine.lock);
            // Reset under the lock, since rdVEAddScene and a new export read this flag under it.
            video->exporting = false;
        }
        // A failed export reads -1 in its result as in its progress; 0 is left for an export
        // that could not start.
        return ForcedExportResult().value_or(written ? 1 : -1);
    });
    JournalEntry("rdVEEditMedia").Handle(h).Result(result);
    return result;
}

// The progress object is taken under the lock and polled after the lock is released, so a poll
// does not wait on other engine calls. An unknown handle reads 0.0.
double __stdcall rdVEEditProgressEx(RDVE_HVIRTUAL h) {
    const double percent = Safely(0.0, [&] {
        std::shared_ptr<ExportProgress> progress;
        {
            EngineObjects& engine = EngineObjects::Instance();
            std::lock_guard<std::mutex> lock(engine.lock);
            const auto video = engine.videos.Find(Id(h));
            if (!video) return 0.0;
            progress = video->progress;
        }
        return progress->Poll();
    });
    JournalEntry("rdVEEditProgressEx").Handle(h).Result(percent);
    return percent;
}

RDVE_HSNAPSHOT __stdcall rdVEMediaSnapshotOpen(const char* path) {
    const RDVE_HSNAPSHOT snapshot = Safely<RDVE_HSNAPSHOT>(nullptr, [&]() -> RDVE_HSNAPSHOT {
        // The opened source stays in the snapshot object, so later frames do not reopen the file.
        auto source = path ? OpenMedia(path) : nullptr;
        if (!source || !source->Info().hasVideo) return nullptr;
        auto object = std::make_shared<SnapshotSource>();
        object->source = std::move(source);
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        return HandleOf(engine.snapshots.Add(std::move(object), engine.NewHandle()));
    });
    JournalEntry("rdVEMediaSnapshotOpen").Text(path).Result(snapshot);
    return snapshot;
}

// Copies scaled.pixels.size() bytes into `buffer`. In this layout a pixel is four bytes, so the
// buffer is to hold width × height × 4 bytes; 1920 × 1080 needs 8,294,400.
int32_t __stdcall rdVEMediaSnapshotBGRA(RDVE_HSNAPSHOT snapshot, int32_t kind, int64_t time, int32_t width,
                                        int32_t height, uint8_t* buffer) {
    const int32_t result = Safely<int32_t>(0, [&] {
        // Kind 1 is the one pixel layout there is: blue, green, red, alpha bytes.
        if (kind != 1 || buffer == nullptr || width <= 0 || height <= 0 || width > kMaxOutputSide ||
            height > kMaxOutputSide) {
            return 0;
        }
        std::shared_ptr<SnapshotSource> object;
        {
            EngineObjects& engine = EngineObjects::Instance();
            std::lock_guard<std::mutex> lock(engine.lock);
            // The engine lock is released before the snapshot's own lock is taken. A slow decode
            // then blocks only calls on this snapshot, and the shared pointer keeps the object
            // alive if it is closed meanwhile.
            object = engine.snapshots.Find(Id(snapshot));
        }
        if (!object) return 0;
        std::lock_guard<std::mutex> lock(object->lock);
        BgraImage frame;
        // A negative time is clamped to 0.
        if (!object->source->FrameAt(static_cast<double>(std::max<int64_t>(time, 0)), frame)) return 0;
        // A frame already at the size asked for is moved, not copied or scaled.
        const BgraImage scaled = frame.width == width && frame.height == height
                                     ? std::move(frame)
                                     : ScaleNearest(frame, width, height);
        std::memcpy(buffer, scaled.pixels.data(), scaled.pixels.size());
        return 1;
    });
    JournalEntry("rdVEMediaSnapshotBGRA").Handle(snapshot).Int(kind).Int(time).Int(width).Int(height).Result(result);
    return result;
}

int32_t __stdcall rdVEMediaSnapshotClose(RDVE_HSNAPSHOT snapshot) {
    const int32_t result = Safely<int32_t>(0, [&] {
        EngineObjects& engine = EngineObjects::Instance();
        std::lock_guard<std::mutex> lock(engine.lock);
        // Closing an unknown or already closed handle gives 0.
        return engine.snapshots.Remove(Id(snapshot)) ? 1 : 0;
    });
    JournalEntry("rdVEMediaSnapshotClose").Handle(snapshot).Result(result);
    return result;
}

}  // extern "C"
