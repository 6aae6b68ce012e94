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

namespace {

// Whether the text from the character starting at `at` reads `upper_word` once
// upper-cased as SjisUpperCase does it.
bool ReadsUpperAt(std::string_view sjis, size_t at, std::string_view upper_word) {
    if (sjis.size() - at < upper_word.size()) return false;
    bool trail = false;
    for (size_t j = 0; j < upper_word.size(); ++j) {
        auto b = static_cast<uint8_t>(sjis[at + j]);
        if (trail) {
            trail = false;
        } else if (IsSjisLeadByte(b)) {
            trail = true;
        } else if (b >= 'a' && b <= 'z') {
            b = static_cast<uint8_t>(b - 'a' + 'A');
        }
        if (b != static_cast<uint8_t>(upper_word[j])) return false;
    }
    return true;
}

}  // namespace

bool SjisContainsNoCase(std::string_view sjis, std::string_view upper_word) {
    // Compared in place: the files' section markers are looked for line by line, and
    // an upper-cased copy of each line cost more than the search.
    if (upper_word.empty()) return true;
    for (size_t i = 0; i < sjis.size(); ++i) {
        if (ReadsUpperAt(sjis, i, upper_word)) return true;
        if (IsSjisLeadByte(static_cast<uint8_t>(sjis[i]))) ++i;
    }
    return false;
}
