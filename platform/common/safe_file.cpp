/*
 * Loads files whole or by their first bytes, replaces them through a temporary file and a rename,
 * and appends to them. Reads, writes, syncs and renames first consult one process-wide hook behind
 * a mutex, which can make them fail or move fewer bytes. Helpers hand failures up through errno,
 * and the functions above them turn it into a sentence before another call can change it. A TFd
 * owns each opened descriptor, so early returns close it.
 */
#include "platform/common/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

struct TFaultState {
    std::mutex lock;  // the audio thread may append to the log while a test swaps hooks
    TFileFaultHook hook;
};

TFaultState& Faults() {
    static TFaultState state;
    return state;
}

// The hook runs with the mutex held, and the mutex is not recursive: a hook that calls
// SetFileFaultHook or reads or writes files through these functions would deadlock.
TFileFault AskHook(TFileOp op, const std::string& path) {
    TFaultState& s = Faults();
    std::lock_guard guard(s.lock);
    return s.hook ? s.hook(op, path) : TFileFault{};
}

// Runs `call` unless the hook injects a failure; answers its result with errno set.
template <typename Call>
auto Guarded(TFileOp op, const std::string& path, Call call) -> decltype(call()) {
    // Imitates a failed system call, -1 with errno set, so callers need a single error path;
    // `call` must therefore be one that reports failure as -1.
    if (const TFileFault fault = AskHook(op, path); fault.error != 0) {
        errno = fault.error;
        return -1;
    }
    return call();
}

std::string Reason(int error) {
    return std::strerror(error);
}

void Fill(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string FolderOf(const std::string& path) {
    // "saves/a.sav" gives "saves", "/a.sav" gives "/" and a bare "a.sav" gives ".", since
    // SyncFolder needs a name it can open.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

const char* KindName(TFileKind kind) {
    switch (kind) {
        case TFileKind::Picture:
            return "pictures";
        case TFileKind::Sound:
            return "sounds";
        case TFileKind::Text:
            return "texts and data";
        case TFileKind::Save:
            return "saves";
    }
    return "files";
}

class TFd {
  public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return fd_; }
    // Closes now; false (errno set) when close reports a failure.
    bool Close() {
        const int fd = fd_;
        // Forgotten before closing, so the destructor cannot close the number a second time, when
        // another thread may already hold it for a different file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Writes all of `bytes`, going on after short writes; false (errno set) on failure.
bool WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const TFileFault fault = AskHook(TFileOp::Write, path);
        if (fault.error != 0) {
            errno = fault.error;
            return false;
        }
        // At least one byte is asked for, since a zero-byte write would return 0 and be taken for
        // a full disk below. With 10 bytes left and max_bytes 4, the rounds move 4, 4 and 2.
        const size_t want = std::min(bytes.size() - done, std::max<size_t>(fault.max_bytes, 1));
        const ssize_t n = ::write(fd, bytes.data() + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates a new file beside `path` that nobody else can have planted: mkstemp opens
// with O_CREAT | O_EXCL, which neither reuses nor follows an existing name.
int CreateTemporary(const std::string& path, std::string& temp) {
    std::vector<char> name(path.begin(), path.end());
    static constexpr char kSuffix[] = ".tmp-XXXXXX";
    // sizeof counts the closing NUL, which mkostemp needs. It overwrites the six X's in this
    // buffer, so the name is copied to `temp` only afterwards.
    name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);
    const int fd = Guarded(TFileOp::Open, path, [&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (fd >= 0) {
        temp.assign(name.data());
        // mkstemp makes the file private; the game's files are ordinary ones.
        ::fchmod(fd, 0644);
    }
    return fd;
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    TFd closer(fd);
    return Guarded(TFileOp::Sync, folder, [&] { return ::fsync(fd); }) == 0;
}

}  // namespace

uint64_t MaxFileSize(TFileKind kind) {
    constexpr uint64_t kMB = 1u << 20;
    switch (kind) {
        case TFileKind::Picture:
            return 64 * kMB;
        case TFileKind::Sound:
            return 256 * kMB;
        case TFileKind::Text:
            return 16 * kMB;
        case TFileKind::Save:
            return 64 * kMB;
    }
    return 16 * kMB;
}

namespace {

// Reads the file whole, or only its first `count` bytes.
TFileRead ReadFileUpTo(const std::string& path, TFileKind kind, uint64_t count) {
    TFileRead result;
    const int fd = Guarded(TFileOp::Open, path, [&] {
        return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    if (fd < 0) {
        const int e = errno;
        result.status = e == ENOENT || e == ENOTDIR ? TReadStatus::Missing : TReadStatus::Failed;
        result.error = path + ": cannot open (" + Reason(e) + ")";
        return result;
    }
    TFd closer(fd);
    result.status = TReadStatus::Failed;
    struct stat st {};
    // Asked of the open descriptor rather than the path, so the file checked is the file read even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        result.error = path + ": cannot tell its size (" + Reason(errno) + ")";
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = path + ": not a regular file";
        return result;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const uint64_t limit = MaxFileSize(kind);
    // The whole size counts even when only the start is wanted: a 17 MB Text file is refused
    // though `count` is 16. A size equal to the limit passes.
    if (size > limit) {
        result.error = path + ": " + std::to_string(size) + " bytes, over the limit of " +
                       std::to_string(limit) + " bytes for " + KindName(kind);
        return result;
    }
    // Sized once; a file that grows while it is read is taken as it was at the start.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(size, count)));
    size_t done = 0;
    while (done < bytes.size()) {
        const TFileFault fault = AskHook(TFileOp::Read, path);
        if (fault.error != 0) {
            result.error = path + ": cannot read (" + Reason(fault.error) + ")";
            return result;
        }
        // Zero is raised to 1 because a read of 0 bytes would look like the end of the file and
        // cut the result short.
        const size_t want = std::min(bytes.size() - done, std::max<size_t>(fault.max_bytes, 1));
        const ssize_t n = ::read(fd, bytes.data() + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = path + ": cannot read (" + Reason(errno) + ")";
            return result;
        }
        if (n == 0) break;  // it shrank meanwhile: what is there is the file
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    result.bytes = std::move(bytes);
    result.status = TReadStatus::Read;
    result.error.clear();
    return result;
}

}  // namespace

TFileRead ReadFileSafely(const std::string& path, TFileKind kind) {
    return ReadFileUpTo(path, kind, UINT64_MAX);
}

TFileRead ReadFileStartSafely(const std::string& path, TFileKind kind, size_t count) {
    return ReadFileUpTo(path, kind, count);
}

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                     TWriteStage* failed_at) {
    std::string temp;
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        if (failed_at) *failed_at = TWriteStage::Create;
        Fill(error, path + ": cannot create a temporary file beside it (" + Reason(errno) + ")");
        return false;
    }
    TFd file(fd);
    // `e` is taken from errno before the body runs, so unlink cannot change the reported reason.
    // The descriptor may still be open here; `file` closes it on return.
    auto fail = [&](TWriteStage stage, const std::string& what, int e) {
        ::unlink(temp.c_str());
        if (failed_at) *failed_at = stage;
        Fill(error, path + ": " + what + " (" + Reason(e) + "); the old file is kept");
        return false;
    };
    if (!WriteAll(fd, bytes, path)) return fail(TWriteStage::Write, "cannot write", errno);
    // Must precede the rename: otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (Guarded(TFileOp::Sync, path, [&] { return ::fsync(fd); }) != 0)
        return fail(TWriteStage::Sync, "cannot sync", errno);
    // Closing can report a delayed write error, so it is done while the old file still stands.
    if (!file.Close()) return fail(TWriteStage::Write, "cannot write", errno);
    if (Guarded(TFileOp::Rename, path, [&] { return ::rename(temp.c_str(), path.c_str()); }) != 0)
        return fail(TWriteStage::Rename, "cannot replace", errno);
    // `fail` no longer fits here: the temporary name is gone and the old file already replaced, so
    // false now means the new bytes are in place.
    if (!SyncFolder(FolderOf(path))) {
        if (failed_at) *failed_at = TWriteStage::SyncFolder;
        Fill(error, path + ": written, but its folder cannot be synced (" + Reason(errno) +
                        "); it may not survive a crash");
        return false;
    }
    return true;
}

bool AppendToFileSafely(const std::string& path, std::span<const uint8_t> bytes,
                        std::string* error) {
    // O_APPEND puts each write at the current end of the file. There is no temporary file here, so
    // a failure part-way leaves the bytes already appended.
    const int fd = Guarded(TFileOp::Open, path, [&] {
        return ::open(
            path.c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    });
    if (fd < 0) {
        Fill(error, path + ": cannot open (" + Reason(errno) + ")");
        return false;
    }
    TFd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Fill(error, path + ": not a regular file");
        return false;
    }
    if (!WriteAll(fd, bytes, path)) {
        Fill(error, path + ": cannot write (" + Reason(errno) + ")");
        return false;
    }
    if (!file.Close()) {
        Fill(error, path + ": cannot write (" + Reason(errno) + ")");
        return false;
    }
    return true;
}

TFileFaultHook SetFileFaultHook(TFileFaultHook hook) {
    TFaultState& s = Faults();
    // Waits for a hook call in progress, so once this returns no thread is still inside the old
    // hook.
    std::lock_guard guard(s.lock);
    std::swap(s.hook, hook);
    return hook;
}
