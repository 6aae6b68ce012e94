#include "tools/campaign/campaign_csv.h"

#include <cctype>

namespace campaign {

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

namespace {

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::string>> SectionRows(const std::vector<std::string>& lines,
                                                    const std::string& tag) {
    const std::string want = Upper(tag);
    size_t i = 0;
    while (i < lines.size() && Upper(lines[i]).find(want) == std::string::npos) ++i;
    if (i == lines.size()) return std::nullopt;
    std::vector<std::string> rows;
    for (++i; i < lines.size(); ++i) {
        if (Upper(lines[i]).find("#END") != std::string::npos) return rows;
        rows.push_back(lines[i]);
    }
    return std::nullopt;
}

std::vector<std::string> SplitCsvFields(const std::string& row) {
    std::vector<std::string> fields;
    std::string current;
    bool in_field = false;  // something was started since the last separator
    size_t i = 0;
    auto blank = [](char c) {
        return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
    };
    while (i < row.size()) {
        const char c = row[i];
        if (c == '"' && current.empty()) {
            ++i;
            while (i < row.size()) {
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        current += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                current += row[i++];
            }
            in_field = true;
        } else if (c == ',') {
            fields.push_back(current);
            current.clear();
            in_field = false;
            ++i;
        } else if (blank(c)) {
            while (i < row.size() && blank(row[i])) ++i;
            if (in_field && i < row.size() && row[i] != ',') {
                fields.push_back(current);
                current.clear();
                in_field = false;
            }
        } else {
            current += c;
            in_field = true;
            ++i;
        }
    }
    fields.push_back(current);
    return fields;
}

}  // namespace campaign
