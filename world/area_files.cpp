// AreaInfo.dat (the binary image of the area table) and AreaData.csv.
#include <cstring>

#include "world/data_rows.h"
#include "world/vocabulary.h"

using world_data::Fail;
using world_data::ForEachRow;
using world_data::Guard;
using world_data::Quoted;
using world_data::StagedArea;
using world_data::TRow;

std::optional<TWorldLoadError> ReadAreaInfoDat(std::string_view bytes, TWorldData& data) {
    return Guard([&] {
        // The copy below takes kAreaInfoSize bytes whatever the input holds, so a shorter input
        // would be read past its end.
        if (bytes.size() != kAreaInfoSize) {
            Fail(kAreaInfoFile, 0, -1,
                 "the file has " + std::to_string(bytes.size()) + " bytes, it must have " +
                     std::to_string(kAreaInfoSize) + " (200 area records of 1592 bytes)");
        }
        // The bytes become the records unchanged, so the memory layout of TAreaRec is the file
        // format: moving, adding or resizing a field breaks existing files. The neighbour values
        // are checked later, in CheckNeighbours.
        std::memcpy(data.Tables.Areas.data(), bytes.data(), kAreaInfoSize);
    });
}

std::string WriteAreaInfoDat(const std::array<TAreaRec, kMaxAreas>& areas) {
    // The length is passed explicitly because the records may contain zero bytes, which would
    // otherwise end the string early.
    return std::string(reinterpret_cast<const char*>(areas.data()), kAreaInfoSize);
}

namespace {

// Row n of the section fills record n, so the row order must match the record order of the binary
// table. Fields not written here, such as the neighbour lists, keep what the record already held.
void ReadAreaInfoRows(const std::vector<std::string>& lines, TWorldData& data) {
    TWorldTables& t = data.Tables;
    int count = 0;
    ForEachRow(kAreaDataFile, lines, "#AREAINFO", [&](TRow& row) {
        row.Require(18, "an #AREAINFO row");
        // Tested before the record is touched, since count is the index of the next free record.
        if (count >= kMaxAreas) row.Fail(0, "more than 200 areas");
        TAreaRec& a = t.Areas[count];
        data.AreaRows[count].Line = row.Line();
        a.Name.Set(row.Str(1));
        a.OwnerName.Set(row.Str(2));
        a.MapX = row.Int(3);
        a.MapY = row.Int(4);
        a.MapX2 = row.Int(5);
        a.MapY2 = row.Int(6);
        a.AreaParam7 = row.Int(7);
        a.AreaParam8 = row.Int(8);
        t.MarkerX[count] = row.Int(9);
        t.MarkerY[count] = row.Int(10);
        a.ColdArea = row.Int(11);
        // The slots take columns 12 to 16, which puts the climate in column 17 and makes 18
        // columns the minimum.
        for (int j = 0; j < kSlotCount; ++j) a.SlotSpec[j].Set(row.Str(12 + j));
        a.Climate = ClimateIndex(row.Str(17));
        a.Visible = 0;
        ++count;
    });
    if (count == 0) Fail(kAreaDataFile, 0, -1, "section #AREAINFO has no areas");
    // The later sections size their rows and loops by this count, so this section has to be read
    // before them.
    t.AreaCount = count;
}

// The area named in column 1 of a row of the later sections.
int RowArea(const TWorldTables& t, const TRow& row) {
    const int area = StagedArea(t, row.Str(1));
    if (area < 0) row.Fail(1, Quoted(row.Str(1)) + " names no area of #AREAINFO");
    return area;
}

// Fills one matrix row for each named area, in whatever order the rows come; a second row for the
// same area overwrites the first. The column order is that of the #AREAINFO rows. Where
// everyAreaNeeded is false, an area without a row keeps the distances already in the matrix.
void ReadDistances(const std::vector<std::string>& lines, TWorldData& data, const char* tag,
                   TDistanceMatrix& matrix, bool everyAreaNeeded) {
    TWorldTables& t = data.Tables;
    std::array<bool, kMaxAreas> seen{};
    int header = 0;
    ForEachRow(
        kAreaDataFile, lines, tag,
        [&](TRow& row) {
            // Two columns come before the distances, the tag and the name, so 3 areas need 5
            // columns.
            row.Require(static_cast<size_t>(t.AreaCount) + 2,
                        std::string("a ") + tag + " row (name and one distance per area)");
            const int a = RowArea(t, row);
            seen[a] = true;
            for (int j = 0; j < t.AreaCount; ++j) {
                // Stored as 16 bits: 65535 and -1 are the same value.
                matrix[a][j] = static_cast<int16_t>(static_cast<uint16_t>(row.Int(2 + j)));
            }
        },
        &header);
    if (!everyAreaNeeded) return;
    for (int a = 0; a < t.AreaCount; ++a) {
        if (!seen[a]) {
            // A missing row has no line of its own, so the error carries the header value that
            // ForEachRow handed back for the section.
            Fail(kAreaDataFile, header, -1,
                 std::string("section ") + tag + " has no row for area " +
                     Quoted(t.Areas[a].Name.View()));
        }
    }
}

void ReadLandConnect(const std::vector<std::string>& lines, TWorldData& data) {
    TWorldTables& t = data.Tables;
    ForEachRow(kAreaDataFile, lines, "#LANDCONNECT", [&](TRow& row) {
        row.Require(13, "a #LANDCONNECT row (name and 11 connections)");
        TAreaRec& a = t.Areas[RowArea(t, row)];
        for (int k = 0; k < 11; ++k) a.LandConnect[k].Set(row.Str(2 + k));
        // The file supplies 11 names; the twelfth entry is fixed here and does not come from the
        // row.
        a.LandConnect[11].Set("-1");
    });
}

void ReadArrows(const std::vector<std::string>& lines, TWorldData& data) {
    TWorldTables& t = data.Tables;
    ForEachRow(kAreaDataFile, lines, "#AREAARROW", [&](TRow& row) {
        row.Require(2 + 4 * kNeighbourCount, "an #AREAARROW row (name and 13 arrows)");
        TAreaRec& a = t.Areas[RowArea(t, row)];
        for (int k = 0; k < kNeighbourCount; ++k) {
            // Each arrow takes four columns starting at 4k + 2, and the first of the four is not
            // read. For the last arrow, k = 12, the values are in columns 51 to 53, which fits the
            // 54 columns required above.
            a.Arrows[k].ArrowX = row.Int(4 * k + 3);
            a.Arrows[k].ArrowY = row.Int(4 * k + 4);
            a.Arrows[k].ArrowPic = row.Int(4 * k + 5);
        }
    });
}

// The neighbour lists come from AreaInfo.dat and are used as loop bounds and
// indexes, so they are checked before anything relies on them.
void CheckNeighbours(const TWorldData& data) {
    const TWorldTables& t = data.Tables;
    for (int i = 0; i < t.AreaCount; ++i) {
        const TAreaRec& a = t.Areas[i];
        const std::string where = "record " + std::to_string(i) + " (" + a.Name.Str() + "), ";
        auto fail = [&](const std::string& what) { Fail(kAreaInfoFile, 0, -1, where + what); };
        if (a.NeighbourCount < 0 || a.NeighbourCount > kNeighbourCount) {
            fail("NeighbourCount " + std::to_string(a.NeighbourCount) + " is outside 0..13");
        }
        if (a.IslandLinkCount < 0 || a.IslandLinkCount > kNeighbourCount) {
            fail("IslandLinkCount " + std::to_string(a.IslandLinkCount) + " is outside 0..13");
        }
        // This is an index, not a count, so it ends at 12 where the counts may reach 13; -1 is
        // allowed as well.
        if (a.SeaNeighbourLast < -1 || a.SeaNeighbourLast >= kNeighbourCount) {
            fail("SeaNeighbourLast " + std::to_string(a.SeaNeighbourLast) + " is outside -1..12");
        }
        // The indexes are checked in all entries, even those beyond NeighbourCount, while the
        // names are checked only for the counted ones.
        for (int k = 0; k < kNeighbourCount; ++k) {
            const int index = a.NeighbourIndex[k];
            // Any index below 0 means no neighbour (tarvex-world warns about those
            // below -1).
            if (index >= t.AreaCount) {
                fail("NeighbourIndex[" + std::to_string(k) + "] " + std::to_string(index) +
                     " is not an area index below " + std::to_string(t.AreaCount));
            }
            if (k < a.NeighbourCount && StagedArea(t, a.NeighbourNames[k].View()) < 0) {
                fail("neighbour " + std::to_string(k) + " " + Quoted(a.NeighbourNames[k].View()) +
                     " names no area of AreaData.csv");
            }
        }
    }
}

}  // namespace

std::optional<TWorldLoadError> ReadAreaDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data) {
    return Guard([&] {
        // Must come first: the other sections find their areas by the names read here, and the
        // neighbour check compares against them.
        ReadAreaInfoRows(lines, data);
        ReadDistances(lines, data, "#AREADIST", data.Tables.LandDistance, true);
        // Unlike the land distances, this section may leave areas out.
        ReadDistances(lines, data, "#AIRDIST", data.Tables.AirDistance, false);
        ReadLandConnect(lines, data);
        ReadArrows(lines, data);
        CheckNeighbours(data);
        // Reached only when each section and the neighbour check went through, so a failed read
        // does not set the flag.
        data.AreaDataRead = true;
    });
}
