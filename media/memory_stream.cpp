/*
 * A byte buffer with a read position; whatever replaces the contents also rewinds it, which keeps
 * the position within the buffer.
 */
#include "media/memory_stream.h"

#include <cstring>

#include "media/resource_error.h"
#include "media/sjis.h"

size_t TMemoryStream::Read(void* buffer, size_t count) {
    // Cannot wrap below 0, since position_ never exceeds the size.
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
    // Overwrites everything with 0: earlier bytes are not kept, even when growing.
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

void TMemoryStream::LoadFromFile(const std::string& path, TFileKind kind) {
    Assign(ReadWholeFile(path, kind));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, TFileKind kind) {
    TFileRead read = ReadFileSafely(path, kind);
    if (!read.Ok()) throw TResourceError(Utf8ToSjis(read.error));
    // A member of a local is not moved implicitly; without std::move the bytes would be copied.
    return std::move(read.bytes);
}
