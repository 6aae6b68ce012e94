#include "media/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "media/resource_error.h"
#include "media/sjis.h"
#include "media/sjis_case.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& archive, const std::string& what) {
    throw TResourceError("archive \"" + Utf8ToSjis(archive) + "\": " + what);
}

FilePtr OpenArchive(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail(path, std::string("cannot open: ") + std::strerror(errno));
    return file;
}

uint64_t FileSize(std::FILE* file, const std::string& path) {
    if (fseeko(file, 0, SEEK_END) != 0) Fail(path, "cannot seek");
    const off_t size = ftello(file);
    if (size < 0) Fail(path, "cannot tell its size");
    return static_cast<uint64_t>(size);
}

void ReadAt(std::FILE* file, const std::string& path, uint64_t offset, void* into, size_t size) {
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) Fail(path, "cannot seek");
    if (size > 0 && std::fread(into, 1, size, file) != size) Fail(path, "truncated or unreadable");
}

}  // namespace

std::string_view TStorage::EntryName(const TArchiveEntry& entry) {
    const size_t length = entry.name_length > kArchiveNameMax ? kArchiveNameMax : entry.name_length;
    return std::string_view(entry.name, length);
}

void TStorage::Open(const std::string& file_name) {
    FilePtr file = OpenArchive(file_name);
    const uint64_t file_size = FileSize(file.get(), file_name);
    if (file_size < sizeof(TArchiveHeader)) Fail(file_name, "too short to be an archive");

    TArchiveHeader header{};
    ReadAt(file.get(), file_name, 0, &header, sizeof header);
    std::vector<TArchiveEntry> directory;
    if (header.count > 0) {
        const uint64_t end = sizeof header + uint64_t{sizeof(TArchiveEntry)} * header.count;
        if (end > file_size)
            Fail(file_name, "its directory of " + std::to_string(header.count) +
                                " entries runs past the end of the file");
        directory.resize(static_cast<size_t>(header.count));
        ReadAt(file.get(), file_name, sizeof header, directory.data(),
               directory.size() * sizeof(TArchiveEntry));
    }
    std::unordered_map<std::string, int> index;
    index.reserve(directory.size());
    for (size_t i = 0; i < directory.size(); ++i) {
        const TArchiveEntry& entry = directory[i];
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
    current_name_ = std::string(name);
    return true;
}

void TStorage::ExtractEntry(size_t index) {
    found_ = true;
    const TArchiveEntry& entry = directory_.at(index);
    FilePtr file = OpenArchive(file_name_);
    // The file is opened again for every extraction and may have changed since Open.
    if (uint64_t{entry.offset} + entry.size > FileSize(file.get(), file_name_))
        Fail(file_name_,
             "member \"" + std::string(EntryName(entry)) + "\" lies past the end of the file");
    std::vector<uint8_t> bytes(entry.size);
    ReadAt(file.get(), file_name_, entry.offset, bytes.data(), bytes.size());
    file.reset();
    for (uint8_t& b : bytes) b ^= kArchiveKey;
    Assign(std::move(bytes));
    current_name_ = std::string(EntryName(entry));
}
