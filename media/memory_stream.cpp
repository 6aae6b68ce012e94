#include "media/memory_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw TResourceError("cannot open \"" + Utf8ToSjis(path) + "\": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw TResourceError("cannot read \"" + Utf8ToSjis(path) + "\": not a regular file");
    // Read by the size the file has now, then on to its real end in case it grew.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw TResourceError("cannot read \"" + Utf8ToSjis(path) +
                                 "\": " + std::strerror(errno));
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}
