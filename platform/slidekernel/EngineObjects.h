#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Composition.h"
#include "ExportProgress.h"
#include "MediaSource.h"

namespace slidekernel {

struct MediaObject {
    MediaLayer layer;
};

struct SceneObject {
    int64_t start = 0;
    int64_t end = 0;
    bool pictureInPicture = false;
    std::vector<std::shared_ptr<MediaObject>> media;
};

// Background music: recorded and checked, not mixed (the output video carries no sound).
struct AudioTrack {
    std::string path;
    double volume = 1;
    int64_t times[4] = {};
};

struct VirtualVideo {
    int frameWidth = 1280;
    int frameHeight = 720;
    FrameBorders borders;
    double framesPerSecond = 25;
    std::string outPath;
    // Recorded only: the output is always uncompressed.
    std::string videoProfile;
    std::string videoCodec;
    std::string audioCodec;
    int videoBitrate = 0;
    int audioBitrate = 0;
    int audioSamples = 0;
    int audioChannels = 0;
    std::vector<std::shared_ptr<SceneObject>> scenes;
    std::vector<AudioTrack> audio;
    bool exporting = false;
    std::shared_ptr<ExportProgress> progress;

    // The export's own copy, so that the objects may change while it runs.
    Composition Snapshot() const;
};

struct SnapshotSource {
    std::mutex lock;  // one frame read at a time
    std::unique_ptr<MediaSource> source;
};

// Handles are small numbers, unique across all kinds, never reused in a process.
template <typename T>
class HandleTable {
public:
    uintptr_t Add(std::shared_ptr<T> object, uintptr_t handle) {
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    std::shared_ptr<T> Find(uintptr_t handle) const {
        const auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : found->second;
    }
    bool Remove(uintptr_t handle) { return objects_.erase(handle) != 0; }

private:
    std::map<uintptr_t, std::shared_ptr<T>> objects_;
};

// Every object the engine has handed out. Callers hold `lock` while they look up or change
// objects; long work (export, frame reads) runs on shared copies without it.
struct EngineObjects {
    std::mutex lock;
    uintptr_t lastHandle = 0;
    HandleTable<VirtualVideo> videos;
    HandleTable<SceneObject> scenes;
    HandleTable<MediaObject> media;
    HandleTable<SnapshotSource> snapshots;

    uintptr_t NewHandle() { return ++lastHandle; }
    static EngineObjects& Instance();
};

}  // namespace slidekernel
