#include "media/memory_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "media/resource_error.h"
#include "media/sjis.h"

size_t TMemoryStream::Read(void* buffer, size_t count) {
    const size_t left = bytes_.size() - position_;
    if (count > left) count = left;
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void TMemoryStream::Clear() {
    bytes_.clear();
    position_ = 0;
}

void TMemoryStream::SetSize(size_t size) {
    bytes_.assign(size, 0);
    position_ = 0;
}

void TMemoryStream::Assign(const uint8_t* data, size_t size) {
    bytes_.assign(data, data + size);
    position_ = 0;
}

void TMemoryStream::Assign(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    Assign(ReadWholeFile(path));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw TResourceError("cannot open \"" + Utf8ToSjis(path) + "\": " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) throw TResourceError("cannot read \"" + Utf8ToSjis(path) + "\"");
    return bytes;
}
