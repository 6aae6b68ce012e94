/*
 * Lays out an archive in two passes. The first gives each member its absolute data offset and
 * checks the limits; the second appends header, directory and XORed data in that same order, so
 * the offsets hold only while both loops walk the members alike. Every failure returns before
 * `out` is touched.
 */
#include "media/archive_writer.h"

#include <cstring>

#include "media/archive_format.h"

bool BuildArchive(const std::vector<TArchiveMember>& members, std::vector<uint8_t>& out,
                  std::string& error) {
    // Data starts right after the directory: with two members the first one's offset is 16 + 2 ×
    // 64 = 144.
    uint64_t offset = sizeof(TArchiveHeader) + uint64_t{sizeof(TArchiveEntry)} * members.size();
    std::vector<TArchiveEntry> directory(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        const TArchiveMember& member = members[i];
        if (member.name.size() > static_cast<size_t>(kArchiveNameMax)) {
            error = "member name \"" + member.name + "\" is longer than " +
                    std::to_string(kArchiveNameMax) + " bytes";
            return false;
        }
        TArchiveEntry& entry = directory[i];
        // Clears the unused name bytes and the reserved field, which would otherwise depend on the
        // initial contents.
        std::memset(&entry, 0, sizeof entry);
        entry.name_length = static_cast<uint8_t>(member.name.size());
        std::memcpy(entry.name, member.name.data(), member.name.size());
        // Summed in 64 bits, so the total can pass the 32-bit limit and be caught before the casts
        // below narrow it.
        if (offset + member.bytes.size() > UINT32_MAX) {
            error = "the archive would be larger than 4 GiB";
            return false;
        }
        entry.offset = static_cast<uint32_t>(offset);
        entry.size = static_cast<uint32_t>(member.bytes.size());
        offset += member.bytes.size();
    }
    if (members.size() > static_cast<size_t>(INT32_MAX)) {
        error = "too many members";
        return false;
    }
    TArchiveHeader header{};
    std::memcpy(header.tag, kArchiveTag, sizeof header.tag);
    header.count = static_cast<int32_t>(members.size());

    out.clear();
    out.reserve(static_cast<size_t>(offset));
    const auto* h = reinterpret_cast<const uint8_t*>(&header);
    out.insert(out.end(), h, h + sizeof header);
    const auto* d = reinterpret_cast<const uint8_t*>(directory.data());
    out.insert(out.end(), d, d + directory.size() * sizeof(TArchiveEntry));
    for (const TArchiveMember& member : members)
        for (uint8_t b : member.bytes) out.push_back(b ^ kArchiveKey);
    return true;
}
