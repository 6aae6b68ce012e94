/*
 * Trims, parses, splits and cuts script text byte by byte. The trimming and cutting helpers return
 * views into the caller's text, so that text must outlive the result; SplitTextLines and
 * UpperScript return copies.
 */
#include "script/script_text.h"

#include <limits>

#include "media/sjis.h"
#include "media/sjis_case.h"

std::string_view LeftTrimScript(std::string_view text) {
    // The cast matters where char is signed: a lead byte such as 0x82 would compare as negative
    // and be trimmed.
    size_t start = 0;
    while (start < text.size() && static_cast<uint8_t>(text[start]) <= 0x20) ++start;
    return text.substr(start);
}

std::string_view TrimScript(std::string_view text) {
    text = LeftTrimScript(text);
    size_t end = text.size();
    while (end > 0 && static_cast<uint8_t>(text[end - 1]) <= 0x20) --end;
    return text.substr(0, end);
}

std::string UpperScript(std::string_view text) {
    return SjisUpperCase(text);
}

std::optional<int32_t> ParseScriptInt(std::string_view text, bool allow_sign) {
    bool negative = false;
    if (allow_sign && !text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested at each digit, so a long run of digits cannot overflow 64 bits; one above the
        // maximum passes for now, because "-2147483648" needs it.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string_view CutScriptText(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    size_t end = 0;
    // Walks from the start, as a trail byte can look like a lead byte: two double-byte characters
    // cut at 3 give 2 bytes.
    while (end < text.size()) {
        const size_t width = IsSjisLeadByte(static_cast<uint8_t>(text[end])) ? 2 : 1;
        if (end + width > max_bytes) break;
        end += width;
    }
    return text.substr(0, end);
}
