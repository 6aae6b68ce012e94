#include "media/sjis_case.h"

#include "media/sjis.h"

std::string SjisUpperCase(std::string_view sjis) {
    std::string out(sjis);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        if (IsSjisLeadByte(b)) {
            ++i;  // the trail byte belongs to the character
        } else if (b >= 'a' && b <= 'z') {
            out[i] = static_cast<char>(b - 'a' + 'A');
        }
    }
    return out;
}

bool SjisContainsNoCase(std::string_view sjis, std::string_view upper_word) {
    if (upper_word.empty()) return true;
    const std::string upper = SjisUpperCase(sjis);
    // Only matches that start on a character boundary count.
    for (size_t i = 0; i < upper.size(); ++i) {
        if (std::string_view(upper).substr(i, upper_word.size()) == upper_word) return true;
        if (IsSjisLeadByte(static_cast<uint8_t>(upper[i]))) ++i;
    }
    return false;
}
