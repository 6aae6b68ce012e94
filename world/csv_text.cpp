/*
 * Cuts data file text into sections and fields and converts single fields to numbers. A caller
 * finds a section by its tag, splits the lines between header and #END into fields, and converts
 * the texts it needs. The functions keep no state between calls. The integer and hexadecimal
 * conversions replace bad text with a fallback value, while the one for real numbers reports it as
 * nullopt.
 */
#include "world/csv_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

}  // namespace

std::vector<std::string> SplitCsvFields(std::string_view row) {
    const size_t zero = row.find('\0');
    if (zero != std::string_view::npos) row = row.substr(0, zero);
    std::vector<std::string> fields;
    size_t p = 0;
    const size_t n = row.size();
    while (p < n && IsBlank(row[p])) ++p;
    while (p < n) {
        std::string field;
        // Inside quotes commas and blanks are kept, so "a, ""b""" gives a, "b". A quote that is
        // not closed takes the rest of the row.
        if (row[p] == '"') {
            ++p;
            while (p < n) {
                if (row[p] == '"') {
                    if (p + 1 < n && row[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += row[p++];
            }
        } else {
            // Bytes from 128 up, as in Shift-JIS names, belong to the field. Without the unsigned
            // cast they could be negative, fail the > 32 test and leave p standing still.
            const size_t begin = p;
            while (p<n&& static_cast<unsigned char>(row[p])> 32 && row[p] != ',') ++p;
            field.assign(row.substr(begin, p - begin));
        }
        fields.push_back(std::move(field));
        while (p < n && IsBlank(row[p])) ++p;
        if (p < n && row[p] == ',') {
            // The outer loop ends at p == n, so the empty last field of "a," has to be added here.
            // In "a,,b" the second comma makes the loop push the empty field itself.
            if (p + 1 == n) fields.emplace_back();
            do {
                ++p;
            } while (p < n && IsBlank(row[p]));
        }
    }
    return fields;
}

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the line, its Latin letters upper-cased, contains the (upper-case) tag.
// The search jumps from one occurrence of the tag's first character to the next
// (every section tag starts with '#', which long rows of numbers do not hold), so a
// file is read about once however many sections are looked for.
bool ContainsUpper(std::string_view line, std::string_view tag) {
    if (tag.empty()) return true;
    const char first = tag[0];
    const bool letter = first >= 'A' && first <= 'Z';
    for (size_t at = 0; at + tag.size() <= line.size(); ++at) {
        if (letter) {
            if (UpperAscii(line[at]) != first) continue;
        } else {
            at = line.find(first, at);
            // find may land too near the end for the whole tag to fit; this bound keeps line[at +
            // k] inside the line.
            if (at == std::string_view::npos || at + tag.size() > line.size()) return false;
        }
        size_t k = 1;
        while (k < tag.size() && UpperAscii(line[at + k]) == tag[k]) ++k;
        if (k == tag.size()) return true;
    }
    return false;
}

}  // namespace

TSectionResult FindCsvSection(const std::vector<std::string>& lines, std::string_view tag,
                              TCsvSection& section) {
    const int count = static_cast<int>(lines.size());
    int header = -1;
    for (int i = 0; i < count; ++i) {
        if (ContainsUpper(lines[i], tag)) {
            header = i;
            break;
        }
    }
    if (header < 0) return TSectionResult::NoHeader;
    // Filled in before #END is looked for, so that ForEachRow can name the header line on NoEnd. A
    // header at index 3 and #END at 7 give the rows 4 to 6.
    section.HeaderLine = header;
    section.FirstRow = header + 1;
    for (int i = header + 1; i < count; ++i) {
        if (ContainsUpper(lines[i], "#END")) {
            section.EndLine = i;
            return TSectionResult::Found;
        }
    }
    return TSectionResult::NoEnd;
}

int ParseIntField(std::string_view text, int fallback) {
    if (text.empty()) return fallback;
    size_t start = 0;
    if (text[0] == '+') start = 1;  // from_chars takes '-' but not '+'
    if (start == text.size()) return fallback;
    // Without this "+-5" would pass, as from_chars would be given "-5".
    if (start == 1 && text[1] == '-') return fallback;
    int32_t value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last) return fallback;
    return value;
}

int ParseHexField(std::string_view text) {
    if (text.empty() || text.size() > 8) return 0;
    uint32_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value, 16);
    if (error != std::errc() || end != last) return 0;
    // Eight digits fill all 32 bits, so FFFFFFFF becomes -1.
    return static_cast<int32_t>(value);
}

// The form is checked by hand first because strtod alone also takes leading blanks, "inf", "nan"
// and hexadecimal.
std::optional<double> ParseRealField(std::string_view text) {
    size_t p = 0;
    const size_t n = text.size();
    if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
    size_t digits = 0;
    while (p < n && std::isdigit(static_cast<unsigned char>(text[p]))) ++p, ++digits;
    if (p < n && text[p] == '.') {
        ++p;
        while (p < n && std::isdigit(static_cast<unsigned char>(text[p]))) ++p, ++digits;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." does not.
    if (digits == 0) return std::nullopt;
    if (p < n && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
        size_t exp_digits = 0;
        while (p < n && std::isdigit(static_cast<unsigned char>(text[p]))) ++p, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (p != n) return std::nullopt;
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // A well-formed number can still be too large: 1e999 becomes infinity.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}
