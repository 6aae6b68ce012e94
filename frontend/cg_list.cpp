/*
 * Fills the gallery list from comma-separated text and records which entries the player has seen.
 * Each section is found by its marker, its rows are split and checked for length and room, and the
 * fields are copied into fixed arrays; faults are gathered and do not stop the reading. Later
 * lookups go through the loaded list and write marks into the settings arrays by row position, so
 * reordering the rows ties old marks to other entries. A match saves the settings at once.
 */
#include "frontend/cg_list.h"

#include <cstdio>
#include <optional>

#include "frontend/config_file.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/random.h"
#include "media/sjis.h"
#include "media/sjis_case.h"
#include "media/stg_string_list.h"
#include "media/text_layout.h"

TCGListData GalleryList;

namespace {

constexpr const char* kFileName = "CGLIST.csv";

bool LineHas(const std::string& line, std::string_view upper_word) {
    return SjisContainsNoCase(line, upper_word);
}

std::optional<int> FindLine(const TStringList& lines, int from, std::string_view upper_word) {
    for (int i = from; i < lines.Count(); ++i)
        if (LineHas(lines[i], upper_word)) return i;
    return std::nullopt;
}

// The index is not checked here, so RowFits must have accepted the row first.
std::string Field(const TTextLines& fields, int index) {
    return std::string(SjisCut(fields[size_t(index)], kCGFieldMaxBytes));
}

struct TRow {
    int LineNo = 0;  // from 1, for messages
    TTextLines Fields;
};

// The rows of the section that starts after the line holding `marker`, as split
// fields; blank lines are passed over.
std::vector<TRow> SectionRows(const TStringList& lines, std::string_view marker,
                              std::vector<std::string>& faults) {
    std::vector<TRow> rows;
    const std::optional<int> start = FindLine(lines, 0, marker);
    if (!start) {
        faults.push_back(std::string(kFileName) + ": no " + std::string(marker) + " section");
        return rows;
    }
    // The search starts behind the marker, so an end line of an earlier section is not taken for
    // this one's.
    std::optional<int> end = FindLine(lines, *start + 1, "#END");
    if (!end) {
        faults.push_back(std::string(kFileName) + ": the " + std::string(marker) +
                         " section has no #END line; rows taken to the end of the file");
        end = lines.Count();
    }
    for (int i = *start + 1; i < *end; ++i) {
        TRow row{i + 1, {}};
        if (SplitToList(lines[i], ',', row.Fields) <= 0) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Checks a row for `needed` fields and the room left; answers whether it may be taken.
bool RowFits(const TRow& row, size_t needed, int taken, int capacity, std::string_view marker,
             std::vector<std::string>& faults) {
    const std::string where = std::string(kFileName) + " line " + std::to_string(row.LineNo) + ": ";
    if (row.Fields.size() < needed) {
        faults.push_back(where + std::string(marker) + " row has " +
                         std::to_string(row.Fields.size()) + " of its " + std::to_string(needed) +
                         " fields; row skipped");
        return false;
    }
    // `taken` is the count before this row and also the slot it would get. With 40 sets taken,
    // slot 40 would lie past the array, so the row is refused.
    if (taken >= capacity) {
        faults.push_back(where + std::string(marker) + " holds more than " +
                         std::to_string(capacity) + " rows; row skipped");
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ParseCGList(const TStringList& lines, TCGListData& list) {
    list = TCGListData{};
    std::vector<std::string> faults;
    for (const TRow& row : SectionRows(lines, "#CGLIST", faults)) {
        if (!RowFits(row, kCGFieldCount, list.CGCount, kMaxCGSets, "#CGLIST", faults)) continue;
        // The old count is the slot and the count grows in the same step, which is why RowFits has
        // to run before this line.
        TCGRecord& record = list.CGList[size_t(list.CGCount++)];
        for (int e = 0; e < kCGPictureFields; ++e) {
            record.Pictures[size_t(e)] = Field(row.Fields, e);
            // A row with four numbers and fourteen "-1" fields adds 4 to the total.
            if (record.Pictures[size_t(e)] != kCGNoPicture) ++list.CGPictureCount;
        }
        record.Name = Field(row.Fields, kCGPictureFields);
    }
    for (const TRow& row : SectionRows(lines, "#EVELIST", faults)) {
        if (!RowFits(row, kSceneFieldCount, list.EventCount, kMaxScenes, "#EVELIST", faults))
            continue;
        TEventRecord& record = list.EventList[size_t(list.EventCount++)];
        record.Key = Field(row.Fields, 0);
        record.Script = Field(row.Fields, 1);
        record.List = Field(row.Fields, 2);
        record.Label = Field(row.Fields, 3);
        record.Name = Field(row.Fields, 4);
    }
    return faults;
}

void LoadCGList() {
    // Emptied before anything can fail, so both early returns below leave an empty gallery and not
    // an older one.
    GalleryList = TCGListData{};
    TStgStringList lines;
    // A game folder without the list (a bare test folder, a mod without a gallery)
    // simply has an empty gallery; it is noted, not reported as a fault.
    if (!FindLooseFile(lines.Folder, kFileName) && !lines.Storage->Contains(kFileName)) {
        DebugLog(std::string(kFileName) + " not found: the gallery is empty");
        return;
    }
    if (!lines.Load(kFileName)) return;
    for (const std::string& fault : ParseCGList(lines, GalleryList)) LogError(fault);
}

bool CGPictureNumber(std::string_view field, int32_t& number) {
    if (field.empty() || field == kCGNoPicture) return false;
    size_t i = 0;
    const bool negative = field[0] == '-';
    if (field[0] == '-' || field[0] == '+') ++i;
    if (i == field.size()) return false;
    int64_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        value = value * 10 + (field[i] - '0');
        // The limit is one above INT32_MAX so that the digits of -2147483648 get through; the same
        // digits without a minus are refused by the range check below. Stopping here also keeps a
        // long run of digits from overflowing the 64-bit value.
        if (value > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    number = int32_t(value);
    return true;
}

bool MarkPictureSeenIn(const TCGListData& list, int32_t picture, std::span<int32_t> cg_seen) {
    bool matched = false;
    for (int r = 0; r < list.CGCount; ++r) {
        for (int e = 0; e < kCGPictureFields; ++e) {
            int32_t number = 0;
            if (!CGPictureNumber(list.CGList[size_t(r)].Pictures[size_t(e)], number)) continue;
            if (number != picture) continue;
            matched = true;
            // Field 3 of set 2 gets mark 23. The search goes on after a match, because the same
            // picture may stand in several sets.
            const size_t mark = size_t(r) * kCGMarksPerSet + size_t(e);
            if (mark < cg_seen.size()) cg_seen[mark] = picture;
        }
    }
    return matched;
}

bool MarkSceneSeenIn(const TCGListData& list, std::string_view key, std::span<int32_t> event_seen) {
    bool matched = false;
    for (int r = 0; r < list.EventCount && size_t(r) < event_seen.size(); ++r) {
        if (list.EventList[size_t(r)].Key != key) continue;
        // The + 1 keeps the mark away from 0, which SeenSceneCount reads as not seen.
        event_seen[size_t(r)] = Random(65535) + 1;
        matched = true;
    }
    return matched;
}

// Saves only after a match, so showing a picture that is not in the gallery does not write the
// settings file.
void MarkPictureSeen(int32_t picture) {
    if (MarkPictureSeenIn(GalleryList, picture, CGSeen)) SaveConfig();
}

void MarkSceneSeen(std::string_view key) {
    if (MarkSceneSeenIn(GalleryList, key, EventSeen)) SaveConfig();
}

std::string CompletionText(int seen, int total) {
    // This test must come first: 0 of 0 would otherwise pass as complete and give "100%".
    if (total <= 0) return "0.00%";
    // Completion is written without decimals, while 1 of 3 gives "33.33%".
    if (seen == total) return "100%";
    char text[32];
    std::snprintf(text, sizeof text, "%2.2f%%", double(seen) / double(total) * 100.0);
    return text;
}

int SeenPictureCount(const TCGListData& list, std::span<const int32_t> cg_seen) {
    int seen = 0;
    for (int r = 0; r < list.CGCount; ++r)
        for (int e = 0; e < kCGMarksPerSet; ++e) {
            // Each set counts its own ten marks, set 1 those from 10 to 19, so no mark is counted
            // twice.
            const size_t mark = size_t(r) * kCGMarksPerSet + size_t(e);
            if (mark < cg_seen.size() && cg_seen[mark] != 0) ++seen;
        }
    return seen;
}

int SeenSceneCount(const TCGListData& list, std::span<const int32_t> event_seen) {
    int seen = 0;
    // Stops at the loaded scenes, so marks left from a longer list do not raise the count.
    for (int r = 0; r < list.EventCount && size_t(r) < event_seen.size(); ++r)
        if (event_seen[size_t(r)] != 0) ++seen;
    return seen;
}
