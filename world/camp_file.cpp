// CampData.csv: camps, alliances, product lists and relations.
#include "world/data_rows.h"

using world_data::Fail;
using world_data::ForEachRow;
using world_data::Guard;
using world_data::Quoted;
using world_data::StagedArea;
using world_data::StagedCamp;
using world_data::TRow;

namespace {

// Rows become camps in file order, so a camp's index is its position in the section. The later
// sections find camps by name through CampCount, which is stored after the last row.
void ReadCampInfo(const std::vector<std::string>& lines, TWorldData& data) {
    TWorldTables& t = data.Tables;
    int count = 0;
    ForEachRow(kCampDataFile, lines, "#CAMPINFO", [&](TRow& row) {
        row.Require(11, "a #CAMPINFO row");
        // Tested before the record is touched: count is also the index of the next free slot, so a
        // row too many must not reach t.Camps[count].
        if (count >= kMaxCamps) row.Fail(0, "more than 50 camps");
        TCampRec& c = t.Camps[count];
        c = TCampRec{};
        data.CampRows[count].Line = row.Line();
        c.Index = count;
        c.Name.Set(row.Str(0));
        c.Funds = row.Int(1);
        c.Materials = row.Int(2);
        c.Research = row.Int(3);
        c.CampParam4 = row.Int(4);
        c.CampParam5 = row.Int(5);
        c.CampParam6 = row.Int(6);
        c.CampParam7 = row.Int(7);
        c.CampParam8 = row.Int(8);
        c.Colour = ParseHexField(row.Str(9));
        c.CapitalName.Set(row.Str(10));
        for (TCampRequest& request : c.Requests) request = TCampRequest{-1, -1};
        ++count;
    });
    if (count == 0) Fail(kCampDataFile, 0, -1, "section #CAMPINFO has no camps");
    t.CampCount = count;
}

// Turns column 0 into the staged camp record it names. Fail throws, so an index of -1 does not
// reach t.Camps. When two camps share a name, the rows of later sections go to the first.
TCampRec& RowCamp(TWorldTables& t, const TRow& row) {
    const int camp = StagedCamp(t, row.Str(0));
    if (camp < 0) row.Fail(0, Quoted(row.Str(0)) + " names no camp of #CAMPINFO");
    return t.Camps[camp];
}

void ReadNegotiation(const std::vector<std::string>& lines, TWorldData& data) {
    ForEachRow(kCampDataFile, lines, "#CAMPNEGO", [&](TRow& row) {
        row.Require(3, "a #CAMPNEGO row (camp, alliance bits, peace bits)");
        TCampRec& c = RowCamp(data.Tables, row);
        // A second row for the same camp replaces both masks; text that is not an integer gives 0.
        c.AllianceMask = row.Int(1);
        c.PeaceMask = row.Int(2);
    });
}

void ReadProducts(const std::vector<std::string>& lines, TWorldData& data) {
    ForEachRow(kCampDataFile, lines, "#CAMPPRODUCT", [&](TRow& row) {
        row.Require(2, "a #CAMPPRODUCT row (camp and at least one product)");
        TCampRec& c = RowCamp(data.Tables, row);
        // col counts fields and n product slots, so column 1 fills slot 0. The closing "-1" is
        // stored too and takes a slot: A, B, -1 after the camp fill slots 0 to 2, and later fields
        // are ignored. A row may also end without it.
        for (size_t col = 1, n = 0; col < row.Count(); ++col, ++n) {
            if (n >= static_cast<size_t>(kProductCount)) row.Fail(col, "more than 151 products");
            c.ProductNames[n].Set(row.Str(col));
            if (row.Str(col) == "-1") break;
        }
    });
}

void ReadRelations(const std::vector<std::string>& lines, TWorldData& data) {
    // Needs the final CampCount: with 3 camps a row must have 4 fields, and field 1 + j is the
    // value for camp j in #CAMPINFO order.
    const int count = data.Tables.CampCount;
    ForEachRow(kCampDataFile, lines, "#CAMPRELATION", [&](TRow& row) {
        row.Require(static_cast<size_t>(count) + 1,
                    "a #CAMPRELATION row (camp and one value per camp)");
        TCampRec& c = RowCamp(data.Tables, row);
        for (int j = 0; j < count; ++j) c.Relations[j] = row.Int(1 + j);
    });
}

// Area owners name camps; both are known now. A capital that names no area is a
// camp without a capital (tarvex-world warns).
void CheckOwnersAndCapitals(const TWorldData& data) {
    const TWorldTables& t = data.Tables;
    for (int i = 0; i < t.AreaCount; ++i) {
        const std::string_view owner = t.Areas[i].OwnerName.View();
        if (StagedCamp(t, owner) < 0) {
            Fail(kAreaDataFile, data.AreaRows[i].Line, 2,
                 "owner " + Quoted(owner) + " names no camp of CampData.csv");
        }
    }
}

}  // namespace

std::optional<TWorldLoadError> ReadCampDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data) {
    return Guard([&] {
        ReadCampInfo(lines, data);
        ReadNegotiation(lines, data);
        ReadProducts(lines, data);
        ReadRelations(lines, data);
        if (data.AreaDataRead) CheckOwnersAndCapitals(data);
        // Set last, so a failure in a section or in the owner check leaves the flag unchanged.
        data.CampDataRead = true;
    });
}
