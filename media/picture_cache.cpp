/*
 * Keeps copies of decoded pictures in a list searched by key, and drops the least recently used
 * ones when a new picture would pass the byte limit. Find and Put stamp entries from one rising
 * counter, which gives the order of use. bytes_ must change with every entry added or removed,
 * since eviction relies on it.
 */
#include "media/picture_cache.h"

#include <algorithm>

namespace {

size_t PixelBytes(const TABitmap& picture) {
    return static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()) * 4;
}

}  // namespace

const TABitmap* TPictureCache::Find(const std::string& key, const std::string& source) {
    for (TEntry& entry : entries_) {
        if (entry.Key != key) continue;
        // A stale entry counts as a miss and stays until a Put under the same key replaces it.
        if (entry.Source != source) return nullptr;
        entry.LastUse = ++uses_;
        // Points into the vector, so a later Put or Clear can invalidate it; copy the picture
        // before then.
        return &entry.Picture;
    }
    return nullptr;
}

void TPictureCache::Put(const std::string& key, const std::string& source,
                        const TABitmap& picture) {
    const size_t size = PixelBytes(picture);
    if (size > kPictureCacheLargest) return;
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const TEntry& e) { return e.Key == key; });
    if (same != entries_.end()) {
        bytes_ -= PixelBytes(same->Picture);
        entries_.erase(same);
    }
    // A picture is at most a quarter of the limit, so it fits at the latest when the list is
    // empty.
    while (!entries_.empty() && bytes_ + size > kPictureCacheBytes) {
        const auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const TEntry& a, const TEntry& b) { return a.LastUse < b.LastUse; });
        bytes_ -= PixelBytes(oldest->Picture);
        entries_.erase(oldest);
    }
    entries_.push_back({key, source, picture, ++uses_});
    bytes_ += size;
}

void TPictureCache::Clear() {
    entries_.clear();
    bytes_ = 0;
}

TPictureCache& PictureCache() {
    static TPictureCache cache;
    return cache;
}
