#pragma once
// Decoded pictures kept by name, so that a picture asked for again soon is decoded
// once: the three character slots of a scene that show the same picture, the
// message frame reloaded for every message. Each entry remembers where its bytes
// came from (a loose file by its path, size and modification time, and its mask's;
// an archive member by its archive, place and size), and a change there makes the
// entry stale. Callers draw into the pictures they load, so a load hands out a copy
// and every load starts from the file's pixels.
//
// The cache keeps the pictures used last, up to kPictureCacheBytes of pixels. A
// picture larger than kPictureCacheLargest (the strategy maps, loaded once a game) is
// not kept: its copy would cost more than it saves and push out the rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/abitmap.h"

constexpr size_t kPictureCacheBytes = size_t{24} << 20;
constexpr size_t kPictureCacheLargest = kPictureCacheBytes / 4;

class TPictureCache {
  public:
    // The picture stored under `key` whose source was `source`, or nullptr.
    const TABitmap* Find(const std::string& key, const std::string& source);
    void Put(const std::string& key, const std::string& source, const TABitmap& picture);
    void Clear();
    size_t Bytes() const { return bytes_; }
    size_t Count() const { return entries_.size(); }

  private:
    struct TEntry {
        std::string Key, Source;
        TABitmap Picture;
        uint64_t LastUse = 0;
    };
    std::vector<TEntry> entries_;
    size_t bytes_ = 0;
    uint64_t uses_ = 0;
};

// The cache the picture loaders use.
TPictureCache& PictureCache();
