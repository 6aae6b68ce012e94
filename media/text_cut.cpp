/*
 * Finds a separator in Shift-JIS text and returns what lies before or after it. Both cutters rely
 * on SjisFind for the position.
 */
#include "media/text_cut.h"

#include "media/sjis.h"

size_t SjisFind(std::string_view text, std::string_view needle) {
    if (needle.empty()) return 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == needle[0] && text.substr(i, needle.size()) == needle) return i;
        // Steps over the trail byte, so the next comparison falls on a character start.
        if (IsSjisLeadByte(static_cast<uint8_t>(text[i]))) ++i;
    }
    return std::string_view::npos;
}

std::string TextBefore(std::string_view separator, std::string_view text) {
    const size_t at = SjisFind(text, separator);
    if (at == std::string_view::npos) return std::string();
    return std::string(text.substr(0, at));
}

// Only the first occurrence cuts: "=" in "a=b=c" is found at 1, and the result is "b=c".
std::string TextAfter(std::string_view separator, std::string_view text) {
    const size_t at = SjisFind(text, separator);
    if (at == std::string_view::npos || separator.empty()) return std::string(text);
    // One character of the separator: one byte, or two for a double-byte character.
    const size_t skip =
        IsSjisLeadByte(static_cast<uint8_t>(separator[0])) && separator.size() >= 2 ? 2 : 1;
    return std::string(text.substr(at + skip));
}
