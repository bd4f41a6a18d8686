#include "Y4mIndexCache.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace slidekernel {
namespace {

// A run reads one clip; a few more cover a caller that alternates between clips, while an
// index of irregular frame headers (8 bytes a frame) is never held for many files.
constexpr size_t kKeptIndexes = 4;

struct Cache {
    std::mutex lock;
    std::deque<std::pair<Y4mIndexKey, std::shared_ptr<const Y4mFrameIndex>>> entries;  // oldest first
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Y4mFrameIndex> FindY4mIndex(const Y4mIndexKey& key) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.lock);
    const auto found = std::find_if(cache.entries.begin(), cache.entries.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    return found == cache.entries.end() ? nullptr : found->second;
}

void KeepY4mIndex(const Y4mIndexKey& key, std::shared_ptr<const Y4mFrameIndex> index) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.lock);
    cache.entries.erase(std::remove_if(cache.entries.begin(), cache.entries.end(),
                                       [&](const auto& entry) { return entry.first.file.index == key.file.index &&
                                                                       entry.first.file.volume == key.file.volume; }),
                        cache.entries.end());
    cache.entries.emplace_back(key, std::move(index));
    if (cache.entries.size() > kKeptIndexes) cache.entries.pop_front();
}

}  // namespace slidekernel
