/*
 * Carries the readers over the rows of a section and gives them one way to stop. A reader runs
 * inside Guard and calls ForEachRow, which builds a TRow for each line between header and #END and
 * hands it to the reader's callback. A Fail on the way throws a TLoadFailure, which unwinds to
 * Guard and becomes the returned error. The lookups search the staging tables by name for the
 * readers' cross-checks.
 */
#include "world/data_rows.h"

#include <algorithm>

const char* const kAreaInfoFile = "AreaInfo.dat";
const char* const kAreaDataFile = "AreaData.csv";
const char* const kCampDataFile = "CampData.csv";
const char* const kInstDataFile = "InstData.csv";
const char* const kArmsDataFile = "ArmsData.csv";
const char* const kButaiDataFile = "ButaiData.csv";

std::string TWorldLoadError::Text() const {
    std::string text = File;
    if (Line > 0) text += ", line " + std::to_string(Line);
    if (Column >= 0) text += ", column " + std::to_string(Column);
    return text + ": " + Message;
}

std::unique_ptr<TWorldData> NewWorldData() {
    // make_unique value-initialises, so members without an initialiser of their own are zeroed
    // too.
    return std::make_unique<TWorldData>();
}

namespace world_data {

void Fail(std::string_view file, int line, int column, std::string message) {
    throw TLoadFailure(TWorldLoadError{std::string(file), line, column, std::move(message)});
}

// Other exceptions pass through, such as the std::out_of_range that TRow::Str throws for a missing
// column; a reader therefore calls Require before it reads fields.
std::optional<TWorldLoadError> Guard(const std::function<void()>& read) {
    try {
        read();
    } catch (const TLoadFailure& failure) {
        return failure.Error;
    }
    return std::nullopt;
}

void TRow::Require(size_t count, std::string_view what) const {
    if (fields_.size() < count) {
        // The first missing column is the one reported: 9 fields where 11 are needed gives column
        // 9.
        world_data::Fail(file_, line_, static_cast<int>(fields_.size()),
                         std::string(what) + " needs " + std::to_string(count) +
                             " fields, this row has " + std::to_string(fields_.size()));
    }
}

void TRow::Fail(size_t col, std::string message) const {
    world_data::Fail(file_, line_, static_cast<int>(col), std::move(message));
}

void ForEachRow(std::string_view file, const std::vector<std::string>& lines, std::string_view tag,
                const std::function<void(TRow&)>& each, int* headerLine) {
    TCsvSection section;
    switch (FindCsvSection(lines, tag, section)) {
        case TSectionResult::NoHeader:
            Fail(file, 0, -1, "section " + std::string(tag) + " is missing");
        case TSectionResult::NoEnd:
            Fail(file, section.HeaderLine + 1, -1,
                 "section " + std::string(tag) + " has no #END line");
        case TSectionResult::Found:
            break;
    }
    if (headerLine != nullptr) *headerLine = section.HeaderLine + 1;
    // Section indexes count from 0 and messages from 1, hence i + 1. A blank line is not skipped:
    // it arrives as a row without fields, which a Require for one or more refuses.
    for (int i = section.FirstRow; i < section.EndLine; ++i) {
        TRow row(file, i + 1, SplitCsvFields(lines[i]));
        each(row);
    }
}

namespace {

template <typename Table, typename KeyOf>
int FindFirst(const Table& table, int count, std::string_view name, KeyOf key_of) {
    // Keeps a count that is negative or larger than the table from taking the search outside it.
    count = std::clamp(count, 0, static_cast<int>(table.size()));
    for (int i = 0; i < count; ++i) {
        if (key_of(table[i]) == name) return i;
    }
    return -1;
}

}  // namespace

int StagedArea(const TWorldTables& t, std::string_view name) {
    return FindFirst(t.Areas, t.AreaCount, name, [](const TAreaRec& r) { return r.Name.View(); });
}
int StagedCamp(const TWorldTables& t, std::string_view name) {
    return FindFirst(t.Camps, t.CampCount, name, [](const TCampRec& r) { return r.Name.View(); });
}
int StagedInstType(const TWorldTables& t, std::string_view name) {
    return FindFirst(t.InstTypes, t.InstTypeCount, name,
                     [](const TInstRec& r) { return r.TypeName.View(); });
}
int StagedArms(const TWorldTables& t, std::string_view name) {
    return FindFirst(t.Arms, t.ArmsCount, name, [](const TArmsRec& r) { return r.Name.View(); });
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

}  // namespace world_data

TSlotEntry SplitSlotEntry(std::string_view entry) {
    TSlotEntry out;
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) {
        out.OwnName = std::string(entry);
    } else {
        out.Type = std::string(entry.substr(0, colon));
        out.OwnName = std::string(entry.substr(colon + 1));
    }
    // "Fort:North" gives Fort and North, "Fort" gives Fort twice, ":North" gives North twice.
    if (out.Type.empty()) out.Type = out.OwnName;
    return out;
}
