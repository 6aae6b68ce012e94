/*
 * Cuts Shift-JIS text into pieces for display and into fields of data. Replacing and splitting go
 * from character to character with SjisCharLength, so a trail byte is not taken for a separator or
 * a quote. NameColumn builds on DisplayName and WrapLines; SplitField picks out one field, while
 * SplitToList collects them all and also understands quotes.
 */
#include "media/text_layout.h"

#include <algorithm>

#include "media/sjis.h"

namespace {

bool IsBlank(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    size_t end = text.size();
    // Trail bytes are never 32 or below, so trimming from the end is safe.
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

bool StartsWith(std::string_view text, const std::string& prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string DisplayName(std::string_view text) {
    std::string out(text);
    for (size_t pos = 0; pos < out.size();) {
        size_t length = SjisCharLength(out, pos);
        // The length test matters here: the second byte of a double-byte character can have the
        // value of '_'.
        if (length == 1 && out[pos] == '_') out[pos] = ' ';
        if (length == 1 && out[pos] == '%') out[pos] = '/';
        pos += length;
    }
    return out;
}

void WrapLines(TTextLines& list, int width) {
    const std::string& comma = SJ("、");
    const std::string& stop = SJ("。");
    TTextLines pieces;
    for (const std::string& line : list) {
        std::string_view s = line;
        do {
            size_t cut = SjisCutLength(s, width > 0 ? static_cast<size_t>(width) : 0);
            // The width counts bytes. When not even one character fits, one is taken all the same,
            // or the loop would never advance.
            if (cut == 0 && !s.empty()) cut = SjisCharLength(s, 0);
            std::string piece(s.substr(0, cut));
            std::string_view rest = s.substr(cut);
            // Keeps a comma or stop off the start of the next piece by letting this one grow past
            // the width, by at most one mark of each kind.
            for (const std::string* mark : {&comma, &stop}) {
                if (StartsWith(rest, *mark)) {
                    piece += *mark;
                    rest.remove_prefix(mark->size());
                }
            }
            if (!piece.empty()) pieces.push_back(std::move(piece));
            s = rest;
        } while (!s.empty() && s.size() >= static_cast<size_t>(std::max(width, 0)));
        // With width 10, 25 single-byte characters leave the loop with 5 remaining, which become
        // the last piece.
        if (!s.empty()) pieces.emplace_back(s);
    }
    // Replaced only now, because the views used above point into the strings of the old list.
    list = std::move(pieces);
}

std::string NameColumn(std::string_view text, int line) {
    // The ten blanks fill up the column: a 3-byte name gives itself plus 7 blanks as piece 0, and
    // 3 blanks as piece 1.
    TTextLines pieces{DisplayName(text) + std::string(10, ' ')};
    WrapLines(pieces, 10);
    if (line < 0 || static_cast<size_t>(line) >= pieces.size()) return {};
    return pieces[line];
}

std::string SplitField(char separator, std::string_view text, int index) {
    std::string_view s = Trim(text);
    int field = 0;
    size_t start = 0;
    for (size_t pos = 0; pos <= s.size();) {
        bool at_end = pos == s.size();
        size_t length = at_end ? 0 : SjisCharLength(s, pos);
        if (at_end || (length == 1 && s[pos] == separator)) {
            if (field == index) return std::string(Trim(s.substr(start, pos - start)));
            if (at_end) break;
            ++field;
            ++pos;
            // Only blanks run together as one separator: field 1 of "a  b" is "b", while field 1
            // of "a,,b" is empty.
            if (separator == ' ')
                while (pos < s.size() && s[pos] == ' ') ++pos;
            start = pos;
            continue;
        }
        pos += length;
    }
    return {};
}

int SplitToList(std::string_view text, char separator, TTextLines& list) {
    text = text.substr(0, text.find('\0'));
    // Returns before the clear, so empty text leaves the list as it was, while text of blanks
    // alone empties it.
    if (text.empty() || separator == '\0') return 0;
    list.clear();
    size_t p = 0;
    const size_t n = text.size();
    auto skip_blanks = [&] {
        while (p < n && IsBlank(text[p])) ++p;
    };
    skip_blanks();
    while (p < n) {
        std::string field;
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                size_t length = SjisCharLength(text, p);
                if (length == 1 && text[p] == '"') {
                    // A doubled quote inside quotes stands for one quote. Without a closing quote
                    // the field runs to the end of the text.
                    if (p + 1 < n && text[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field.append(text.substr(p, length));
                p += length;
            }
        } else {
            size_t start = p;
            while (p < n) {
                size_t length = SjisCharLength(text, p);
                // A blank ends an unquoted field just as the separator does: "a b,c" split at ','
                // gives three fields.
                if (length == 1 &&
                    (static_cast<unsigned char>(text[p]) <= 32 || text[p] == separator))
                    break;
                p += length;
            }
            field.assign(text.substr(start, p - start));
        }
        list.push_back(std::move(field));
        skip_blanks();
        if (p < n && text[p] == separator) {
            // A separator as the very last character opens one more, empty field: "a," gives two.
            if (p + 1 == n) list.emplace_back();
            ++p;
            skip_blanks();
        }
    }
    return static_cast<int>(list.size());
}
