#pragma once
// Building ".nsr" archives: the directory in the order given, then each member's
// scrambled bytes. The output depends only on the members (no time stamps, padding
// is zero), so the same inputs give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

struct TArchiveMember {
    std::string name;  // Shift-JIS, 0 … 51 bytes, no folder part
    std::vector<uint8_t> bytes;
};

// Returns false with a message (Shift-JIS) when a name is too long or the archive
// would not fit the format's 32-bit offsets. Names are not checked for duplicates
// (the reader takes the first); the archive tool refuses them before.
bool BuildArchive(const std::vector<TArchiveMember>& members, std::vector<uint8_t>& out,
                  std::string& error);
