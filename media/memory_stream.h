#pragma once
// TMemoryStream: bytes held in memory with a read position, the stream type the
// archives and loaders hand around (pictures are decoded from it, sounds are fed
// to their decoders from it, text lists are split from it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/safe_file.h"

class TMemoryStream {
  public:
    TMemoryStream() = default;
    virtual ~TMemoryStream() = default;
    TMemoryStream(const TMemoryStream&) = default;
    TMemoryStream& operator=(const TMemoryStream&) = default;
    TMemoryStream(TMemoryStream&&) noexcept = default;
    TMemoryStream& operator=(TMemoryStream&&) noexcept = default;

    const uint8_t* Data() const { return bytes_.data(); }
    uint8_t* Data() { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }
    bool Empty() const { return bytes_.empty(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    size_t Position() const { return position_; }
    // Moves the read position; it is kept within 0 … Size().
    void Seek(size_t position) { position_ = position < bytes_.size() ? position : bytes_.size(); }
    // Copies up to `count` bytes from the read position and advances it; returns
    // the number of bytes copied (less than `count` at the end).
    size_t Read(void* buffer, size_t count);

    // Empties the stream.
    void Clear();
    // Resizes the contents (new bytes are 0) and puts the position at 0.
    void SetSize(size_t size);
    // Replaces the contents with a copy of the bytes; the position becomes 0.
    void Assign(const uint8_t* data, size_t size);
    void Assign(std::vector<uint8_t> bytes);
    void CopyFrom(const TMemoryStream& other) { Assign(other.Data(), other.Size()); }

    // Replaces the contents with the whole file; raises TResourceError naming the
    // file when it cannot be read (the contents are then unchanged).
    void LoadFromFile(const std::string& path, TFileKind kind);

  private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

// Reads a whole regular file, at most as large as its kind allows; raises
// TResourceError naming it (and its size, when it is too large) when it cannot be
// read.
std::vector<uint8_t> ReadWholeFile(const std::string& path, TFileKind kind);
