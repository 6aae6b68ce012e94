// ButaiData.csv: the starting units. Overrides in a row change the shared arms row.
#include <algorithm>
#include <cmath>

#include "world/data_rows.h"
#include "world/vocabulary.h"

using world_data::ForEachRow;
using world_data::Guard;
using world_data::Quoted;
using world_data::StagedArea;
using world_data::StagedArms;
using world_data::StagedCamp;
using world_data::TRow;

namespace {

void OverrideInt(const TRow& row, size_t col, int32_t& field) {
    if (!row.IsKeep(col)) field = row.Int(col);
}

int32_t ProductionTurnsLeft(const TRow& row, int32_t prodTurns) {
    // Column 17 is the share of the production already done: 0.5 of 7 turns is 3.5, cut to 3,
    // which leaves 4 turns. Text that is not a number counts as 0 and leaves the full time.
    const double p = ParseRealField(row.Str(17)).value_or(0.0);
    // Both clamps keep the values inside the 32-bit range, because converting a larger double to
    // an integer is undefined in C++.
    const double done = std::trunc(std::clamp(p * prodTurns, -2147483648.0, 2147483647.0));
    return static_cast<int32_t>(std::clamp<double>(prodTurns - done, INT32_MIN, INT32_MAX));
}

// The unit must come to stand somewhere real: a camp, an area and a slot of it. A unit
// may also start off the map ("A_EXIT") or without a base (slot -1); tarvex-world
// warns about both.
void CheckPlacement(const TWorldTables& t, const TRow& row, const TButaiRec& u,
                    const TArmsRec& arms) {
    const std::string_view camp = u.CampName.View();
    if (camp == NoCampName()) {
        if (t.CampCount < 2) row.Fail(19, "units of no camp join camp 1, which does not exist");
    } else if (StagedCamp(t, camp) < 0) {
        row.Fail(19, "camp " + Quoted(camp) + " names no camp of CampData.csv");
    }
    // Tested before the exit for units off the map, so their slot must be in range too.
    if (u.SlotIndex < -1 || u.SlotIndex >= kSlotCount) {
        row.Fail(21, "slot " + std::to_string(u.SlotIndex) + " is outside -1..4");
    }
    // The exit name stands for no area of the table, so the lookup below would reject it.
    if (u.AreaName.View() == ExitAreaName()) return;
    const int area = StagedArea(t, u.AreaName.View());
    if (area < 0)
        row.Fail(20, "area " + Quoted(u.AreaName.View()) + " names no area of AreaData.csv");
    // The first slot's type decides whether the area is sea. Ships pass; other units need a
    // transport row to exist, whichever camp they belong to.
    const TSlotEntry slot0 = SplitSlotEntry(t.Areas[area].SlotSpec[0].View());
    if (slot0.Type == SeaTypeName() && arms.Category != kCategorySea && t.TransportArmsIndex < 0) {
        row.Fail(20, "a unit that is not a ship stands in the sea area " +
                         Quoted(u.AreaName.View()) +
                         " and needs a transport ship row in ArmsData.csv to travel in");
    }
}

}  // namespace

std::optional<TWorldLoadError> ReadButaiDataCsv(const std::vector<std::string>& lines,
                                                TWorldData& data) {
    return Guard([&] {
        TWorldTables& t = data.Tables;
        // Starting from an empty list with ids from 0 makes each unit's id equal to its position
        // in Units, since each accepted row adds exactly one unit.
        data.Units.clear();
        int32_t next_id = 0;
        ForEachRow(kButaiDataFile, lines, "#BUTAIINFO", [&](TRow& row) {
            row.Require(24, "a #BUTAIINFO row");
            const int arms_index = StagedArms(t, row.Str(3));
            if (arms_index < 0) row.Fail(3, Quoted(row.Str(3)) + " names no arms of ArmsData.csv");
            // A reference, not a copy: when several rows override the same column of the same
            // arms, the last row wins, and units read earlier see that value through their
            // ArmsIndex.
            TArmsRec& arms = t.Arms[arms_index];
            if (!row.IsKeep(1)) arms.Category = LetterIndex(CategoryLetters(), row.Str(1));
            if (!row.IsKeep(2)) arms.Kind = LetterIndex(KindLetters(), row.Str(2));
            OverrideInt(row, 5, arms.DevCost);
            OverrideInt(row, 6, arms.Price1);
            OverrideInt(row, 7, arms.Price2);
            OverrideInt(row, 8, arms.Range);
            OverrideInt(row, 9, arms.Defense);
            OverrideInt(row, 10, arms.Mobility);
            for (int k = 0; k < kAttackCount; ++k) OverrideInt(row, 11 + k, arms.Attack[k]);

            // The zeroed record matters: a kept strength column leaves 0, which is replaced by the
            // full strength below, and a kept column 17 leaves TurnsLeft at 0.
            TButaiRec u{};
            u.ArmsIndex = arms_index;
            OverrideInt(row, 16, u.Strength);
            if (!row.IsKeep(17)) {
                u.TurnsLeft = ProductionTurnsLeft(row, arms.ProdTurns);
                u.State = kStateProducing;
            }
            u.Name.Set(row.Str(18));
            u.CampName.Set(row.Str(19));
            u.AreaName.Set(row.Str(20));
            u.SlotIndex = row.Int(21);
            u.ButaiParam22 = row.Int(22);
            u.Morale = row.Int(23, 100);
            u.MaxStrength = arms.MaxStrength;
            // A written 0 is treated like a kept column, so both give a unit at full strength.
            if (u.Strength == 0) u.Strength = u.MaxStrength;
            u.GarrisonArea = u.UnitRef3 = u.CarrierId = -1;
            // No move order yet: -1 is "none" for the order fields.
            u.DestArea = u.DestSlot = -1;
            u.UnitRef2 = -1;
            std::fill(std::begin(u.Route), std::end(u.Route), -1);
            u.Id = next_id++;
            // Runs after the fields are set and after a category override, as it reads both, and
            // before the unit joins the list.
            CheckPlacement(t, row, u, arms);
            data.Units.push_back(u);
        });
    });
}
