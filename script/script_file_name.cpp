/*
 * Checks a script file name byte by byte, taking double-byte characters as pairs.
 */
#include "script/script_file_name.h"

#include <cstdint>
#include <cstring>

#include "media/sjis.h"

bool IsAllowedScriptFileName(std::string_view name) {
    if (name.empty() || name[0] == '.' || name.find("..") != std::string_view::npos) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<uint8_t>(name[i]);
        if (IsSjisLeadByte(b)) {
            if (i + 1 >= name.size()) return false;
            const auto trail = static_cast<uint8_t>(name[i + 1]);
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
            // Skips the trail byte, which can equal an ASCII character such as 0x5C, the
            // backslash, and must not be tested as one.
            ++i;
            continue;
        }
        const bool latin =
            (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
        const bool katakana = b >= 0xA1 && b <= 0xDF;
        // Zero is tested first because strchr would match its terminator.
        if (!latin && !katakana && (b == 0 || std::strchr("_-.()[]!#&+=@~", b) == nullptr))
            return false;
    }
    return true;
}
