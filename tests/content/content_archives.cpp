/*
 * Collects the staged files of each archive once and answers lookups from that list. Get builds
 * the single instance on its first call, converting file names to Shift-JIS; Members and Find read
 * from it, and Bytes loads the file behind a member they returned.
 */
#include "content_archives.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/sjis.h"

namespace content {

std::string UpperLatin(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return name;
}

const ContentArchives& ContentArchives::Get() {
    static const ContentArchives archives = [] {
        ContentArchives a;
        namespace fs = std::filesystem;
        for (const std::string& archive : kArchives) {
            // The entry is created before the folder is checked, so a missing folder gives an
            // empty list and Members does not throw for it.
            std::vector<Member>& list = a.members_[archive];
            fs::path folder = fs::path(TARVEX_CONTENT_STAGE) / archive;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file())
                    list.push_back(
                        {Utf8ToSjis(entry.path().filename().string()), entry.path().string()});
            // Directory iteration has no fixed order; sorting by the stored bytes gives the same
            // list on every run.
            std::sort(list.begin(), list.end(),
                      [](const Member& x, const Member& y) { return x.name < y.name; });
        }
        return a;
    }();
    return archives;
}

const std::vector<Member>& ContentArchives::Members(const std::string& archive) const {
    // Throws std::out_of_range for a name that is not in kArchives.
    return members_.at(archive);
}

std::optional<Member> ContentArchives::Find(const std::string& archive,
                                            const std::string& sjis_name) const {
    const std::string wanted = UpperLatin(sjis_name);
    for (const Member& m : Members(archive))
        if (UpperLatin(m.name) == wanted) return m;
    return std::nullopt;
}

std::vector<unsigned char> ContentArchives::Bytes(const Member& member) {
    std::ifstream in(member.path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace content
