/*
 * Opens an archive by reading its header and directory into memory and indexing the members by
 * upper-cased name, then extracts one member at a time into the storage's own stream. Open has to
 * succeed before a lookup can find anything. Extract goes through Find to ExtractEntry, which
 * opens the archive file anew, reads the member's bytes, decodes them and hands them to Assign.
 * The file wrapper and Fail turn the system errors checked here into TResourceError.
 */
#include "media/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "media/picture_cache.h"
#include "media/resource_error.h"
#include "media/sjis.h"
#include "media/sjis_case.h"

namespace {

// The path is converted so that the message is Shift-JIS throughout, like the member names that
// callers put into `what`.
[[noreturn]] void Fail(const std::string& archive, const std::string& what) {
    throw TResourceError("archive \"" + Utf8ToSjis(archive) + "\": " + what);
}

// The archive file, open for one operation only (no handle stays open).
class TArchiveFile {
  public:
    // Opened without blocking and only as a regular file: a FIFO or device put in an
    // archive's place must not stall the game.
    explicit TArchiveFile(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) Fail(path, std::string("cannot open: ") + std::strerror(errno));
        struct stat st {};
        // The destructor does not run when a constructor throws, so the descriptor is closed by
        // hand before Fail.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            Fail(path, "not a regular file");
        }
    }
    ~TArchiveFile() { ::close(fd_); }
    TArchiveFile(const TArchiveFile&) = delete;
    TArchiveFile& operator=(const TArchiveFile&) = delete;

    uint64_t Size() const {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) Fail(path_, "cannot tell its size");
        return static_cast<uint64_t>(st.st_size);
    }

    // pread may deliver fewer bytes than asked, so the loop advances until `size` reaches 0: a
    // request for 100 that yields 60 continues with 40 at offset + 60. An interrupted call is
    // repeated; end of file before the last byte is an error.
    void ReadAt(uint64_t offset, void* into, size_t size) const {
        auto* p = static_cast<uint8_t*>(into);
        while (size > 0) {
            const ssize_t got = ::pread(fd_, p, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) Fail(path_, std::string("cannot read: ") + std::strerror(errno));
            if (got == 0) Fail(path_, "the file ends early");
            p += got;
            offset += static_cast<uint64_t>(got);
            size -= static_cast<size_t>(got);
        }
    }

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

// The view borrows the entry's characters and is valid only while the entry is. A stored length
// above kArchiveNameMax is cut to that limit.
std::string_view TStorage::EntryName(const TArchiveEntry& entry) {
    const size_t length = entry.name_length > kArchiveNameMax ? kArchiveNameMax : entry.name_length;
    return std::string_view(entry.name, length);
}

// Everything is read and checked in locals, and the members are assigned only at the end, so a
// throw on the way leaves the old directory and index in use.
void TStorage::Open(const std::string& file_name) {
    // Pictures decoded from what this archive held before may be gone or other now.
    PictureCache().Clear();
    const TArchiveFile file(file_name);
    const uint64_t file_size = file.Size();
    if (file_size < sizeof(TArchiveHeader)) Fail(file_name, "too short to be an archive");

    TArchiveHeader header{};
    file.ReadAt(0, &header, sizeof header);
    std::vector<TArchiveEntry> directory;
    if (header.count > 0) {
        // Computed in 64 bits and compared with the file size before the resize, so a bad count
        // cannot cause a huge allocation.
        const uint64_t end = sizeof header + uint64_t{sizeof(TArchiveEntry)} * header.count;
        if (end > file_size)
            Fail(file_name, "its directory of " + std::to_string(header.count) +
                                " entries runs past the end of the file");
        directory.resize(static_cast<size_t>(header.count));
        file.ReadAt(sizeof header, directory.data(), directory.size() * sizeof(TArchiveEntry));
    }
    std::unordered_map<std::string, int> index;
    index.reserve(directory.size());
    for (size_t i = 0; i < directory.size(); ++i) {
        const TArchiveEntry& entry = directory[i];
        // A member may end exactly at the end of the file; one byte more is refused.
        if (uint64_t{entry.offset} + entry.size > file_size)
            Fail(file_name,
                 "member \"" + std::string(EntryName(entry)) + "\" lies past the end of the file");
        index.emplace(SjisUpperCase(EntryName(entry)), static_cast<int>(i));  // first wins
    }

    file_name_ = file_name;
    header_ = header;
    directory_ = std::move(directory);
    index_ = std::move(index);
}

int TStorage::Find(std::string_view name) const {
    if (index_.empty()) return -1;
    const auto it = index_.find(SjisUpperCase(name));
    return it == index_.end() ? -1 : it->second;
}

bool TStorage::Extract(std::string_view name) {
    const int i = Find(name);
    if (i < 0) {
        found_ = false;
        return false;
    }
    ExtractEntry(static_cast<size_t>(i));
    // Replaces the directory's spelling, set by ExtractEntry, with the caller's.
    current_name_ = std::string(name);
    return true;
}

void TStorage::ExtractEntry(size_t index) {
    found_ = true;
    const TArchiveEntry& entry = directory_.at(index);
    // Filled and decoded apart from the stream, so a failed read leaves the previous contents in
    // place.
    std::vector<uint8_t> bytes(entry.size);
    {
        const TArchiveFile file(file_name_);
        // The file is opened again for every extraction and may have changed since Open.
        if (uint64_t{entry.offset} + entry.size > file.Size())
            Fail(file_name_,
                 "member \"" + std::string(EntryName(entry)) + "\" lies past the end of the file");
        file.ReadAt(entry.offset, bytes.data(), bytes.size());
    }
    for (uint8_t& b : bytes) b ^= kArchiveKey;
    Assign(std::move(bytes));
    current_name_ = std::string(EntryName(entry));
}
