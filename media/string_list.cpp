/*
 * Splits text into lines and joins them again. The kind of line break is not remembered: text
 * split at LF comes back with CR LF.
 */
#include "media/string_list.h"

void TStringList::SetText(std::string_view text) {
    lines_.clear();
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.emplace_back(text.substr(start, i - start));
            // CR LF is stepped over as one break; taken singly, the LF would add an empty line.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines_.emplace_back(text.substr(start));
}

std::string TStringList::Text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}
