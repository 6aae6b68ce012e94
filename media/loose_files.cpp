#include "media/loose_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "media/log.h"
#include "media/sjis.h"
#include "media/sjis_case.h"

namespace fs = std::filesystem;

namespace {

std::string& RootStorage() {
    static std::string root = ".";
    return root;
}

// Where a loose file is looked for when the first root has none (empty: nowhere).
std::string& FallbackRootStorage() {
    static std::string root;
    return root;
}

// Splits at '\' and '/' that start a character (a trail byte of value 0x5C, as in
// "表", is part of its character, not a separator).
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto b = static_cast<uint8_t>(path[i]);
        if (IsSjisLeadByte(b)) {
            ++i;
        } else if (b == '\\' || b == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(path.substr(start));
    return parts;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The key an on-disk name is matched by: its Shift-JIS form upper-cased.
std::string DiskNameKey(const std::string& utf8_name) {
    const std::string sjis = Utf8ToSjis(utf8_name);
    if (SjisToUtf8(sjis) == utf8_name) return SjisUpperCase(sjis);
    return SjisUpperCase(utf8_name);  // not UTF-8 (or not representable): raw bytes
}

// Directory listings by key, kept while the directory does not change.
class TFolderIndex {
  public:
    std::optional<std::string> Lookup(const std::string& dir, const std::string& key) {
        std::error_code ec;
        const auto stamp = fs::last_write_time(dir, ec);
        if (ec) return std::nullopt;
        std::lock_guard guard(lock_);
        Listing& listing = listings_[dir];
        // File times come from a coarse clock: a folder changed within the last
        // moments may change again without its time moving, so it is read afresh.
        const bool recent = fs::file_time_type::clock::now() - stamp < std::chrono::seconds(2);
        if (!listing.valid || listing.stamp != stamp || recent) {
            listing = Read(dir);
            listing.stamp = stamp;
        }
        const auto it = listing.names.find(key);
        if (it == listing.names.end()) return std::nullopt;
        return it->second;
    }

  private:
    struct Listing {
        bool valid = false;
        fs::file_time_type stamp{};
        std::map<std::string, std::string> names;  // key -> first on-disk name
    };

    static Listing Read(const std::string& dir) {
        Listing listing;
        listing.valid = true;
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) listing.names.emplace(DiskNameKey(name), name);
        return listing;
    }

    std::mutex lock_;
    std::map<std::string, Listing> listings_;
};

TFolderIndex& FolderIndex() {
    static TFolderIndex index;
    return index;
}

enum class Want { Directory, File };

bool Exists(const std::string& path, Want want) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return want == Want::Directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// Finds one path part inside `dir`: its exact UTF-8 spelling first, then any
// on-disk name equal to it without regard to Latin letter case.
std::optional<std::string> ResolvePart(const std::string& dir, std::string_view sjis_part,
                                       Want want) {
    const std::string exact = dir + "/" + SjisToUtf8(sjis_part);
    if (Exists(exact, want)) return exact;
    const std::optional<std::string> found = FolderIndex().Lookup(dir, SjisUpperCase(sjis_part));
    if (!found) return std::nullopt;
    std::string path = dir + "/" + *found;
    if (!Exists(path, want)) return std::nullopt;
    return path;
}

}  // namespace

void SetResourceRoot(std::string root) {
    RootStorage() = root.empty() ? "." : std::move(root);
    FallbackRootStorage().clear();
}

void SetResourceRoots(std::string player_root, std::string data_root) {
    SetResourceRoot(std::move(player_root));
    if (data_root != RootStorage()) FallbackRootStorage() = std::move(data_root);
}

const std::string& ResourceRoot() {
    return RootStorage();
}

std::string_view ResourceFileName(std::string_view name) {
    return SplitPath(name).back();
}

bool IsSafeResourceName(std::string_view name, TSubfolders subfolders) {
    if (name.empty() || IsSeparator(name.front())) return false;
    const std::vector<std::string_view> parts = SplitPath(name);
    if (parts.size() > 1 && subfolders == TSubfolders::Refuse) return false;
    for (std::string_view part : parts) {
        if (part.empty() || part == "." || part == "..") return false;
        if (part.find(':') != std::string_view::npos) return false;
        if (part.find('\0') != std::string_view::npos) return false;
    }
    return true;
}

std::optional<std::string> FindLooseFile(std::string_view folder, std::string_view name,
                                         TSubfolders subfolders) {
    if (name.empty()) return std::nullopt;
    if (!IsSafeResourceName(name, subfolders)) {
        std::string line = "refused the resource name \"";
        line += name;
        line += "\": it would leave the folder ";
        line += folder;
        LogError(line);
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    for (std::string_view part : SplitPath(folder))
        if (!part.empty()) parts.push_back(part);
    for (std::string_view part : SplitPath(name)) parts.push_back(part);

    const auto find_below = [&parts](std::string path) -> std::optional<std::string> {
        for (size_t i = 0; i < parts.size(); ++i) {
            const Want want = i + 1 == parts.size() ? Want::File : Want::Directory;
            const std::optional<std::string> next = ResolvePart(path, parts[i], want);
            if (!next) return std::nullopt;
            path = *next;
        }
        return path;
    };
    if (std::optional<std::string> found = find_below(ResourceRoot())) return found;
    if (FallbackRootStorage().empty()) return std::nullopt;
    return find_below(FallbackRootStorage());
}
