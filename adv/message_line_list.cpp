/*
 * Turns the text lines of a message list into something that can be searched by number and split
 * into columns. Assign keeps the raw lines and parses only their first column into a parallel
 * array, which Find scans. The other columns are split when a line is needed, by SplitMessageLine,
 * and its picture and options columns then go to the small parsers here. Malformed text raises no
 * error: it falls back to a number of 0, an empty column or no picture change.
 */
#include "adv/message_line_list.h"

#include <charconv>

#include "media/log.h"

namespace {

// A decimal integer with an optional leading minus sign, surrounded by nothing else
// but spaces; `fallback` otherwise.
int32_t ParseNumber(std::string_view text, int32_t fallback) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12x" stops early and gives the fallback, as does a number
    // too large for 32 bits.
    if (text.empty() || ec != std::errc() || ptr != end) return fallback;
    return value;
}

}  // namespace

TMessageLine SplitMessageLine(std::string_view line) {
    TMessageLine out;
    std::string* columns[5] = {&out.Number, &out.Picture, &out.Voice, &out.Options, &out.Text};
    for (int i = 0; i < 5; ++i) {
        // The text column keeps any further TABs.
        const size_t tab = i < 4 ? line.find('\t') : std::string_view::npos;
        if (tab == std::string_view::npos) {
            // A line with fewer TABs ends here: its remainder fills the column reached and later
            // columns stay empty.
            columns[i]->assign(line);
            break;
        }
        columns[i]->assign(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    while (!out.Text.empty() && out.Text.back() == '\r') out.Text.pop_back();
    // Line lists mark a line without a voice with "-".
    if (out.Voice == "-") out.Voice.clear();
    return out;
}

// "*2:10005" gives slot 2 and picture 10005. A part that is no number becomes -1 and so fails the
// same range check as slot 4; picture 0 passes.
TLinePicture ParseLinePicture(std::string_view choice) {
    const size_t colon = choice.find(':');
    if (colon == std::string_view::npos) return {};
    std::string_view slot_text = choice.substr(0, colon);
    if (!slot_text.empty() && slot_text.front() == '*') slot_text.remove_prefix(1);
    const int32_t slot = ParseNumber(slot_text, -1);
    const int32_t picture = ParseNumber(choice.substr(colon + 1), -1);
    if (slot < 1 || slot > 3 || picture < 0) return {};
    return {slot, picture};
}

bool WantsScreenshot(std::string_view options) {
    return options.find("@SS") != std::string_view::npos;
}

// Skips four characters, so "@SS:end" gives "end"; options of four characters or fewer give an
// empty name.
std::string ScreenshotNameOf(std::string_view options) {
    return options.size() > 4 ? std::string(options.substr(4)) : std::string();
}

void TMessageLineList::Assign(std::vector<std::string> lines) {
    if (lines.size() > static_cast<size_t>(kMessageLineLimit)) {
        LogError("message line list longer than " + std::to_string(kMessageLineLimit) +
                 " lines; the rest is dropped");
        lines.resize(kMessageLineLimit);
    }
    // lines_ and numbers_ must stay the same length, since one index serves both.
    lines_ = std::move(lines);
    numbers_.clear();
    numbers_.reserve(lines_.size());
    for (const std::string& line : lines_) {
        const size_t tab = line.find('\t');
        numbers_.push_back(ParseNumber(std::string_view(line).substr(0, tab), 0));
    }
}

void TMessageLineList::Clear() {
    lines_.clear();
    numbers_.clear();
}

// Returns the first line of a message that has several. The end mark is tested before the number,
// so lines behind it cannot be found and a search for -1 itself gives -1.
int TMessageLineList::Find(int32_t number) const {
    for (int i = 0; i < Count(); ++i) {
        if (numbers_[static_cast<size_t>(i)] == kLineListEnd) return -1;
        if (numbers_[static_cast<size_t>(i)] == number) return i;
    }
    return -1;
}
