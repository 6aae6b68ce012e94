// InstData.csv (installation types) and ArmsData.csv (weapon types).
#include "world/data_rows.h"
#include "world/vocabulary.h"

using world_data::Fail;
using world_data::ForEachRow;
using world_data::Guard;
using world_data::Quoted;
using world_data::StagedArms;
using world_data::StagedInstType;
using world_data::TRow;

namespace {

// For each type, finds the types upgraded from it, enters them in its first free UpgradeTo places
// and puts them one level higher. There is one pass in file order, so levels add up along a chain
// when each parent stands before its children: A at level 0, B from A and C from B give 0, 1, 2.
void BuildInstallationTree(TWorldTables& t) {
    for (int p = 0; p < t.InstTypeCount; ++p) {
        TInstRec& parent = t.InstTypes[p];
        for (int c = 0; c < t.InstTypeCount; ++c) {
            TInstRec& child = t.InstTypes[c];
            if (child.UpgradeFrom.View() != parent.TypeName.View()) continue;
            // With no free place left the child is not listed, but its level is still set.
            for (TString32& to : parent.UpgradeTo) {
                if (to.Length == 0) {
                    to.Set(child.TypeName.View());
                    break;
                }
            }
            child.UpgradeLevel = parent.UpgradeLevel + 1;
        }
    }
}

// Every area slot must name an installation type: empty slots are built from "-1".
void CheckSlotTypes(const TWorldData& data) {
    const TWorldTables& t = data.Tables;
    for (int i = 0; i < t.AreaCount; ++i) {
        for (int j = 0; j < kSlotCount; ++j) {
            const TSlotEntry entry = SplitSlotEntry(t.Areas[i].SlotSpec[j].View());
            if (StagedInstType(t, entry.Type) < 0) {
                // Slot j is reported as column 12 + j, so a bad slot 3 gives column 15.
                Fail(kAreaDataFile, data.AreaRows[i].Line, 12 + j,
                     "slot type " + Quoted(entry.Type) +
                         " names no installation type of InstData.csv");
            }
        }
    }
}

}  // namespace

std::optional<TWorldLoadError> ReadInstDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data) {
    return Guard([&] {
        TWorldTables& t = data.Tables;
        int count = 0;
        int header = 0;
        ForEachRow(
            kInstDataFile, lines, "#INSTINFO",
            [&](TRow& row) {
                row.Require(18, "an #INSTINFO row");
                if (count >= kMaxInstTypes) row.Fail(0, "more than 30 installation types");
                TInstRec& r = t.InstTypes[count];
                r = TInstRec{};
                r.TypeName.Set(row.Str(0));
                r.InstParam1 = row.Int(1);
                r.Income1 = row.Int(2);
                r.Income2 = row.Int(3);
                r.Income3 = row.Int(4);
                r.Capacity = row.Int(5);
                r.Grade = row.Int(6);
                r.InstFlags = row.Int(7);
                r.InstClass = row.Int(8);
                r.BuildCost1 = row.Int(9);
                r.BuildCost2 = row.Int(10);
                r.BuildTurns = row.Int(11);
                r.UpgradeFrom.Set(row.Str(12));
                r.InstText.Set(row.Str(13));
                r.MaxHP = row.Int(14);
                r.HP = r.MaxHP;
                r.InstParam15 = row.Int(15);
                r.InstParam16 = row.Int(16);
                r.Description.Set(row.Str(17));
                r.InstPercent = 100;
                ++count;
            },
            &header);
        t.InstTypeCount = count;
        // Checked before the area slots, so that a missing empty type is reported against
        // InstData.csv and not as a bad slot in AreaData.csv. The lookup needs InstTypeCount,
        // stored just above.
        if (StagedInstType(t, EmptySlotTypeName()) < 0) {
            Fail(kInstDataFile, header, -1, "the type \"-1\" (empty slot) is missing");
        }
        BuildInstallationTree(t);
        t.TransportArmsIndex = -1;
        if (data.AreaDataRead) CheckSlotTypes(data);
        data.InstDataRead = true;
    });
}

namespace {

// Gives each weapon the sum of the development costs from the start of its predecessor chain to
// itself; -1 means not known yet. With A costing 100 and no predecessor, B 50 from A and C 30 from
// B, the results are 100, 150 and 180. An unknown predecessor or a chain that loops leaves -1.
void ComputeChainDevCosts(TWorldTables& t) {
    for (int i = 0; i < t.ArmsCount; ++i) t.Arms[i].ChainDevCost = -1;
    // A pass settles the weapons whose predecessor is already settled, even earlier in the same
    // pass. Chains in file order need one pass; in reverse order each pass adds one link, so 11
    // passes cover a chain of 11 weapons.
    for (int pass = 0; pass < 11; ++pass) {
        for (int i = 0; i < t.ArmsCount; ++i) {
            TArmsRec& a = t.Arms[i];
            if (a.ChainDevCost != -1) continue;
            if (a.Predecessor.View() == "-1") {
                a.ChainDevCost = a.DevCost;
                continue;
            }
            const int p = StagedArms(t, a.Predecessor.View());
            if (p >= 0 && t.Arms[p].ChainDevCost != -1) {
                // Added as unsigned, since signed overflow would be undefined; a sum beyond 32
                // bits wraps.
                a.ChainDevCost =
                    static_cast<int32_t>(static_cast<uint32_t>(t.Arms[p].ChainDevCost) +
                                         static_cast<uint32_t>(a.DevCost));
            }
        }
    }
}

}  // namespace

std::optional<TWorldLoadError> ReadArmsDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data) {
    return Guard([&] {
        TWorldTables& t = data.Tables;
        int count = 0;
        t.TransportArmsIndex = -1;
        ForEachRow(kArmsDataFile, lines, "#ARMINFO", [&](TRow& row) {
            // A row of 34 fields gets an empty field 34, which reads as power value 0. A row that
            // has all 35 gets a spare one that is not read.
            row.AppendEmptyField();  // the last column may be left out
            row.Require(35, "an #ARMINFO row (34 columns, a 35th may be left out)");
            if (count >= kMaxArms) row.Fail(0, "more than 500 arms");
            TArmsRec& a = t.Arms[count];
            a = TArmsRec{};
            a.Index = count;
            a.ArmsCode = row.Int(0);
            a.DeveloperName.Set(row.Str(1));
            a.Category = LetterIndex(CategoryLetters(), row.Str(2));
            a.Kind = LetterIndex(KindLetters(), row.Str(3));
            a.Name.Set(row.Str(4));
            a.ShortName.Set(row.Str(5));
            a.PicName.Set(row.Str(6));
            a.DevCost = row.Int(7);
            a.Price1 = row.Int(8);
            a.Price2 = row.Int(9);
            a.Range = row.Int(10);
            a.Defense = row.Int(11);
            a.Mobility = row.Int(12);
            for (int k = 0; k < kAttackCount; ++k) a.Attack[k] = row.Int(13 + k);
            a.MaxStrength = row.Int(18);
            a.ProdTurns = row.Int(19);
            a.DevTurns = row.Int(20);
            a.CarryCapacity = row.Int(21);
            a.CarryKind = LetterIndex(KindLetters(), row.Str(22));
            a.ArmsParam23 = row.Int(23);
            a.ArmsParam24 = row.Int(24);
            a.Predecessor.Set(row.Str(25));
            for (int k = 0; k < kUpgradeCount; ++k) a.Upgrades[k].Set(row.Str(26 + k));
            a.ArmsParam31 = row.Int(31);
            a.ProdClass = row.Int(32);
            a.Loadable = row.Int(33);
            a.PowerValue = row.Int(34);
            const std::string& kind = row.Str(3);
            // The empty test is needed because find reports an empty string as found at position
            // 0.
            a.CanBombard = !kind.empty() && BombardLetters().find(kind) != std::string::npos;
            // A weapon without development cost starts in state 1. Int gives 0 for unreadable
            // text, so that counts as no cost too.
            a.DevState = a.DevCost == 0 ? 1 : 0;
            // Keeps the first transport ship of the file. The < 0 test relies on the reset to -1
            // above, and -1 remains when there is none.
            if (t.TransportArmsIndex < 0 && a.Kind == kKindTransportShip)
                t.TransportArmsIndex = count;
            ++count;
        });
        // ComputeChainDevCosts loops over ArmsCount entries and looks predecessors up among them,
        // so the count goes in first.
        t.ArmsCount = count;
        ComputeChainDevCosts(t);
        data.ArmsDataRead = true;
    });
}
