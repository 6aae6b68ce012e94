#pragma once
// Reading and writing the game's files without losing data, following links or
// hanging.
//
// Reading (ReadFileSafely): the file is opened without blocking (a FIFO or a device
// planted where a file should be cannot stall the game), checked to be a regular
// file, refused when it is larger than its kind allows, and read into a buffer
// allocated once at the file's size. A missing file is told apart from one that
// exists but cannot be read, so that a caller never mistakes an unreadable file
// for an absent one.
//
// Writing (WriteFileSafely): the bytes go to a new temporary file created beside
// the target (O_CREAT | O_EXCL | O_NOFOLLOW through mkstemp, so a link planted at
// any name is never followed), which is written whole, synced, renamed over the
// target and the folder synced. The target is replaced, never written through: a
// link at the target's name is replaced by the file, and its own target is left
// untouched. On any failure the temporary file is removed and the old target stays
// as it was.
//
// Appending (AppendToFileSafely): for logs; the file is never followed through a
// link and must be a regular file.
//
// Errors are plain sentences naming the file (paths as given, UTF-8), meant for a
// log line or a message to the player.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// What a file holds, which sets how large it may be.
enum class TFileKind {
    Picture,  // 64 MB
    Sound,    // 256 MB
    Text,     // scripts, data tables, settings: 16 MB
    Save,     // game saves: 64 MB
};
uint64_t MaxFileSize(TFileKind kind);

enum class TReadStatus {
    Read,     // `bytes` holds the whole file
    Missing,  // there is no file of that name (or a folder on the way is missing)
    Failed,   // it exists but cannot be read: see `error`
};

struct TFileRead {
    TReadStatus status = TReadStatus::Missing;
    std::vector<uint8_t> bytes;
    std::string error;  // for Missing and Failed
    bool Ok() const { return status == TReadStatus::Read; }
};

TFileRead ReadFileSafely(const std::string& path, TFileKind kind);
// The same checks, but only the first `count` bytes are read (fewer when the file is
// shorter): for a header, where reading the whole file would only cost time.
TFileRead ReadFileStartSafely(const std::string& path, TFileKind kind, size_t count);

// The step of a write that failed.
enum class TWriteStage {
    Create,      // no temporary file could be made beside the target
    Write,       // writing or closing it
    Sync,        // syncing it
    Rename,      // putting it in the target's place
    SyncFolder,  // the target was replaced, but the folder could not be synced
};

// Replaces `path` with `bytes` as described above. False, with `error` and
// `failed_at` filled when they are given, when the file could not be replaced; the
// old file is then whole (except after SyncFolder, when the new one is in place but
// may not survive a crash). The folder must exist.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes,
                     std::string* error = nullptr, TWriteStage* failed_at = nullptr);

// Appends `bytes` to `path`, creating it (mode 0644) when missing.
bool AppendToFileSafely(const std::string& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);

// --- the seam through which tests make the file system fail ---
// Tests run as root, where permissions and read-only folders stop nothing, so
// failures are injected here. The hook is asked before every operation on a file
// of the game's; its answer makes that one operation fail with an errno value or,
// for reads and writes, move fewer bytes than asked.
enum class TFileOp { Open, Read, Write, Sync, Rename };

struct TFileFault {
    int error = 0;                // errno to fail with; 0 lets the operation run
    size_t max_bytes = SIZE_MAX;  // Read/Write: move at most this many bytes
};

// `path` is the file the operation is on (for Open/Write/Sync/Rename of a write,
// the temporary file's target). An empty hook (the default) injects nothing.
using TFileFaultHook = std::function<TFileFault(TFileOp op, const std::string& path)>;
// Installs `hook` and answers the one it replaced.
TFileFaultHook SetFileFaultHook(TFileFaultHook hook);

// Installs a hook for the lifetime of a scope (a test).
class TScopedFileFaults {
  public:
    explicit TScopedFileFaults(TFileFaultHook hook)
        : previous_(SetFileFaultHook(std::move(hook))) {}
    ~TScopedFileFaults() { SetFileFaultHook(std::move(previous_)); }
    TScopedFileFaults(const TScopedFileFaults&) = delete;
    TScopedFileFaults& operator=(const TScopedFileFaults&) = delete;

  private:
    TFileFaultHook previous_;
};
