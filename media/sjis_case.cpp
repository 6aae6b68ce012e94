/*
 * Text is walked character by character, so a trail byte is never taken for a letter; the search
 * upper-cases a copy of the text but uses the word as given.
 */
#include "media/sjis_case.h"

#include "media/sjis.h"
#include "media/text_cut.h"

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
    return SjisFind(SjisUpperCase(sjis), upper_word) != std::string_view::npos;
}
