/*
 * Packs, lists, extracts and verifies archives for the command line. Member names are Shift-JIS
 * inside the archive and are converted to UTF-8 for messages, listings and extracted files. The
 * reading commands open a storage first and then go through its directory, turning resource errors
 * into messages. Each command writes its results to `out` and its complaints to `err`, and returns
 * 0 or 1. Names are compared upper-cased where duplicates matter.
 */
#include "tools/nsr/nsr_commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "media/archive_writer.h"
#include "media/loose_files.h"
#include "media/memory_stream.h"
#include "media/resource_error.h"
#include "media/sjis.h"
#include "media/sjis_case.h"
#include "media/storage.h"
#include "platform/common/safe_file.h"

namespace fs = std::filesystem;

namespace {

// Resource errors carry Shift-JIS text.
std::string Message(const TResourceError& e) {
    return SjisToUtf8(e.what());
}

// A member name as it is shown and as the file it is extracted to: its Shift-JIS
// characters in UTF-8, and every byte that is not part of a character, or is a
// control character, as \xNN. Different names give different files: a name with a
// backslash of its own is never extracted (it is no plain file name), and of names
// equal but for case only the first is (the game can read no other).
std::string EscapedName(std::string_view sjis) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t pos = 0; pos < sjis.size();) {
        size_t length = 1;
        const char32_t code = SjisCodePoint(sjis, pos, &length);
        // 0xFFFD is the code for bytes that form no character. A newline or tab is escaped as
        // well, so a name stays on one line and in one column of the listing.
        if (code == 0xFFFD || code < 0x20 || code == 0x7F) {
            for (size_t i = 0; i < length; ++i) {
                // Made unsigned so that the shift gives 0 to 15 for high bytes too: 0x8F is
                // written as \x8F.
                const auto b = static_cast<uint8_t>(sjis[pos + i]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        } else {
            out += SjisToUtf8(sjis.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

// A file to pack: the path it is read from and the name it gets in the archive, which has no
// folder part.
struct PackInput {
    fs::path path;
    std::string name;  // Shift-JIS member name
};

// The files a command-line path stands for: a file itself, or the regular files of
// a folder sorted by name (dot files and subfolders are left out).
bool CollectInputs(const std::string& arg, std::vector<fs::path>& files, std::ostream& err) {
    std::error_code ec;
    const fs::file_status status = fs::status(arg, ec);
    if (ec || !fs::exists(status)) {
        err << "tarvex-nsr: error: \"" << arg << "\" does not exist\n";
        return false;
    }
    if (fs::is_regular_file(status)) {
        files.emplace_back(arg);
        return true;
    }
    if (!fs::is_directory(status)) {
        err << "tarvex-nsr: error: \"" << arg << "\" is neither a file nor a folder\n";
        return false;
    }
    std::vector<fs::path> found;
    // Advanced with increment(ec) because ++ would throw on a read error. A failed step ends the
    // loop, and the test after it tells this from a normal end.
    for (fs::directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (it->is_directory(ec)) {
            err << "tarvex-nsr: note: skipping the subfolder \"" << it->path().string() << "\"\n";
            continue;
        }
        if (it->is_regular_file(ec)) found.push_back(it->path());
    }
    if (ec) {
        err << "tarvex-nsr: error: cannot read the folder \"" << arg << "\"\n";
        return false;
    }
    // The order of a directory listing is unspecified; sorting makes the member order repeatable.
    // Only this folder's files are sorted, so the order of the command-line arguments is kept.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

}  // namespace

// Works in stages: collect the files, check the names, read the contents, then build and write.
// The first two stages report all their errors before giving up, and nothing is written until
// every stage before has succeeded.
int PackCommand(const std::string& out_path, const std::vector<std::string>& inputs,
                std::ostream& out, std::ostream& err) {
    std::vector<fs::path> files;
    bool ok = true;
    // The call stands left of && so that it runs even after an earlier failure, and all bad paths
    // are reported in one go.
    for (const std::string& arg : inputs) ok = CollectInputs(arg, files, err) && ok;
    if (!ok) return 1;

    std::vector<PackInput> members;
    std::map<std::string, fs::path> seen;  // upper-cased Shift-JIS name -> first file
    for (const fs::path& file : files) {
        const std::string utf8 = file.filename().string();
        const std::string sjis = Utf8ToSjis(utf8);
        // Converting there and back shows whether a character was lost on the way to Shift-JIS.
        if (SjisToUtf8(sjis) != utf8) {
            err << "tarvex-nsr: error: the name \"" << utf8
                << "\" has characters that Shift-JIS cannot hold\n";
            ok = false;
            continue;
        }
        // The limit counts Shift-JIS bytes, so a name of two-byte characters may have only half as
        // many of them.
        if (sjis.size() > static_cast<size_t>(kArchiveNameMax)) {
            err << "tarvex-nsr: error: the name \"" << utf8 << "\" is " << sjis.size()
                << " bytes in Shift-JIS; at most " << kArchiveNameMax << " fit\n";
            ok = false;
            continue;
        }
        // emplace leaves an existing entry alone, so on a clash it->second is still the earlier
        // file. Folders are not part of the name: a/x.txt and b/x.txt clash, and so does one file
        // given twice.
        const auto [it, fresh] = seen.emplace(SjisUpperCase(sjis), file);
        if (!fresh) {
            err << "tarvex-nsr: error: \"" << file.string() << "\" and \"" << it->second.string()
                << "\" have the same member name (names match without regard to case)\n";
            ok = false;
            continue;
        }
        members.push_back({file, sjis});
    }
    if (!ok) return 1;

    std::vector<TArchiveMember> archive_members;
    archive_members.reserve(members.size());
    try {
        // Any member may be a sound, the largest kind.
        for (const PackInput& m : members)
            archive_members.push_back({m.name, ReadWholeFile(m.path.string(), TFileKind::Sound)});
    } catch (const TResourceError& e) {
        err << "tarvex-nsr: error: " << Message(e) << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // The write is tried only when the archive was built; whichever step fails fills `error`.
    if (!BuildArchive(archive_members, bytes, error) || !WriteFileSafely(out_path, bytes, &error)) {
        err << "tarvex-nsr: error: " << SjisToUtf8(error) << "\n";
        return 1;
    }
    out << "packed " << archive_members.size() << " members into " << out_path << " ("
        << bytes.size() << " bytes)\n";
    return 0;
}

namespace {

// Turns the exception into a message and false, so that the commands can simply return 1.
bool OpenForReading(TStorage& storage, const std::string& archive, std::ostream& err) {
    try {
        storage.Open(archive);
        return true;
    } catch (const TResourceError& e) {
        err << "tarvex-nsr: error: " << Message(e) << "\n";
        return false;
    }
}

}  // namespace

// Prints name, size and offset separated by tabs, in directory order. Members with equal names are
// all listed.
int ListCommand(const std::string& archive, std::ostream& out, std::ostream& err) {
    TStorage storage;
    if (!OpenForReading(storage, archive, err)) return 1;
    for (const TArchiveEntry& entry : storage.Directory())
        out << EscapedName(TStorage::EntryName(entry)) << '\t' << entry.size << '\t' << entry.offset
            << '\n';
    return 0;
}

// Chooses directory indexes first and writes them afterwards. A missing or failing member makes
// the exit status 1 but does not keep the others from being extracted.
int ExtractCommand(const std::string& archive, const std::vector<std::string>& names,
                   const std::string& out_dir, std::ostream& out, std::ostream& err) {
    TStorage storage;
    if (!OpenForReading(storage, archive, err)) return 1;
    std::vector<int> wanted;
    bool ok = true;
    if (names.empty()) {
        std::set<std::string> taken;  // a later member of an equal name is unreachable
        for (size_t i = 0; i < storage.Directory().size(); ++i) {
            const std::string_view name = TStorage::EntryName(storage.Directory()[i]);
            if (taken.insert(SjisUpperCase(name)).second) {
                wanted.push_back(static_cast<int>(i));
            } else {
                err << "tarvex-nsr: note: skipping a second member named \"" << EscapedName(name)
                    << "\"\n";
            }
        }
    } else {
        for (const std::string& name : names) {
            const int i = storage.Find(Utf8ToSjis(name));
            if (i < 0) {
                err << "tarvex-nsr: error: no member \"" << name << "\" in " << archive << "\n";
                ok = false;
            } else if (std::find(wanted.begin(), wanted.end(), i) == wanted.end()) {
                // A member asked for twice, perhaps in different case, is written once.
                wanted.push_back(i);
            }
        }
    }
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(out_dir, ec);
    if (ec) {
        err << "tarvex-nsr: error: cannot create the folder \"" << out_dir << "\"\n";
        return 1;
    }
    for (int i : wanted) {
        const std::string name(TStorage::EntryName(storage.Directory()[static_cast<size_t>(i)]));
        const std::string utf8 = EscapedName(name);
        // A damaged or hostile archive must not write outside the folder.
        if (!IsSafeResourceName(name, TSubfolders::Refuse)) {
            err << "tarvex-nsr: error: the member name \"" << utf8
                << "\" is not a plain file name; not written\n";
            ok = false;
            continue;
        }
        std::string error;
        try {
            // Leaves the member's data in the storage, where Bytes() picks it up below, so no
            // other entry may be extracted in between.
            storage.ExtractEntry(static_cast<size_t>(i));
        } catch (const TResourceError& e) {
            err << "tarvex-nsr: error: " << Message(e) << "\n";
            ok = false;
            continue;
        }
        if (!WriteFileSafely((fs::path(out_dir) / utf8).string(), storage.Bytes(), &error)) {
            err << "tarvex-nsr: error: " << error << "\n";
            ok = false;
            continue;
        }
        // Printed after the write has succeeded, so `out` lists just the files that were written.
        out << utf8 << '\n';
    }
    return ok ? 0 : 1;
}

// Checks the directory first and then reads each member. Errors are gathered rather than ending
// the run, so one call shows them all.
int VerifyCommand(const std::string& archive, std::ostream& out, std::ostream& err) {
    TStorage storage;
    if (!OpenForReading(storage, archive, err)) return 1;
    bool ok = true;
    // 64 bits wide, so that the sum of many member sizes does not overflow.
    uint64_t total = 0;
    std::set<std::string> names;
    for (const TArchiveEntry& entry : storage.Directory()) {
        const std::string name(TStorage::EntryName(entry));
        const std::string utf8 = EscapedName(name);
        if (entry.name_length > kArchiveNameMax) {
            err << "tarvex-nsr: error: member \"" << utf8 << "\": name length "
                << int{entry.name_length} << " is over " << kArchiveNameMax << "\n";
            ok = false;
        }
        // Only a warning: `ok` stays true, so an archive whose sole oddity is a repeated name
        // still verifies with status 0.
        if (!names.insert(SjisUpperCase(name)).second)
            err << "tarvex-nsr: warning: a second member named \"" << utf8
                << "\" can never be read\n";
        total += entry.size;
    }
    // Every member readable: Open checked that each lies inside the file.
    for (size_t i = 0; i < storage.Directory().size(); ++i) {
        try {
            // The data itself is not looked at; what counts is whether reading it throws.
            storage.ExtractEntry(i);
        } catch (const TResourceError& e) {
            err << "tarvex-nsr: error: " << Message(e) << "\n";
            ok = false;
        }
    }
    if (!ok) return 1;
    out << archive << ": OK, " << storage.Directory().size() << " members, " << total
        << " bytes of data\n";
    return 0;
}
