/*
 * Splits file text into lines and cuts one tagged section's rows out of them, leaving the section
 * search to FindCsvSection.
 */
#include "tools/campaign/campaign_csv.h"

namespace campaign {

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // Skips the second half of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // Keeps a last line that has no line break.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::optional<std::vector<std::string>> SectionRows(const std::vector<std::string>& lines,
                                                    const std::string& tag) {
    TCsvSection section;
    if (FindCsvSection(lines, tag, section) != TSectionResult::Found) return std::nullopt;
    // EndLine itself is left out.
    return std::vector<std::string>(lines.begin() + section.FirstRow,
                                    lines.begin() + section.EndLine);
}

}  // namespace campaign
