#pragma once
// TStorage: one ".nsr" archive. Open reads the directory once; Extract makes one
// member's plain bytes the contents of the storage, which is itself a memory
// stream. Only one member is held at a time: callers decode or copy it before
// the next extraction from the same archive.
//
// Member names match without regard to the case of Latin letters (a–z only; the
// bytes of double-byte characters compare exactly); the first of equal names wins.
// Lookups go through an index built at Open.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "media/archive_format.h"
#include "media/memory_stream.h"

class TStorage : public TMemoryStream {
  public:
    // An empty archive: every lookup fails.
    TStorage() = default;

    // Reads the header and the directory. A file that cannot be read, or whose
    // directory does not fit the file (a count, offset or size pointing past its
    // end), raises TResourceError naming the archive; the storage then stays as
    // it was.
    void Open(const std::string& file_name);

    bool Contains(std::string_view name) const { return Find(name) >= 0; }

    // Makes the member's plain bytes the contents (position 0) and returns true.
    // An unknown name returns false and keeps the previous contents. A read
    // failure raises TResourceError naming the archive.
    bool Extract(std::string_view name);

    // Extracts the directory entry `index` (0 … count − 1) as Extract does.
    void ExtractEntry(size_t index);

    // Index of the member in directory order, or -1.
    int Find(std::string_view name) const;

    bool Found() const { return found_; }
    const std::string& CurrentName() const { return current_name_; }
    const std::string& FileName() const { return file_name_; }
    const TArchiveHeader& Header() const { return header_; }
    const std::vector<TArchiveEntry>& Directory() const { return directory_; }
    // The member name of a directory entry (Shift-JIS).
    static std::string_view EntryName(const TArchiveEntry& entry);

  private:
    std::string file_name_;
    std::string current_name_;
    TArchiveHeader header_{};
    std::vector<TArchiveEntry> directory_;
    std::unordered_map<std::string, int> index_;  // upper-cased name -> first entry
    bool found_ = false;
};
