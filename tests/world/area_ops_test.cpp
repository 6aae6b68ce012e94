// Capacities, control rate and the area queries, on the fixture world.
#include <gtest/gtest.h>

#include <functional>

#include "media/sjis.h"
#include "script/script_vars.h"
#include "tests/support/fixture_world.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using AreaOps = TLoadedWorldTest;

// The member order matters: the expected rows and the value read back after RecountArea are both
// filled by position. {9999, 4, 3, 2, 0, 2, 10} means capacities 9999, 4 and 3, then two land
// units, no ships, two air wings and grade 10.
struct TRecount {
    int land_cap, sea_cap, air_cap, land, sea, air, grade;
};

// BlueCity: the boosted capital (grade 5), a port (capacity 4, grade 10), an
// airfield (capacity 3, grade 5), a factory (grade 10); two land units at slot 0
// (one in production) and two air wings at the airfield.
TEST_F(AreaOps, RecountAreaTable) {
    struct TCase {
        // Printed through SCOPED_TRACE, so a failed check names its row.
        const char* what;
        const char* area;
        std::function<void(AreaOps&)> change;
        TRecount expected;
    };
    // With everything working, BlueCity holds slot grades 5, 10, 5 and 10 and the result is 10, so
    // the grade is the highest one and not their sum.
    const TCase cases[] = {
        {"as loaded", "BlueCity", [](AreaOps&) {}, {9999, 4, 3, 2, 0, 2, 10}},
        {"a damaged port of a minor camp adds no sea capacity",
         "BlueCity",
         [](AreaOps& t) { t.Area("BlueCity").Slots[1]->Rec.HP = 0; },
         {9999, 0, 3, 2, 0, 2, 10}},
        {"a damaged port of a major camp still does",
         "BlueCity",
         [](AreaOps& t) {
             t.Area("BlueCity").Slots[1]->Rec.HP = 0;
             // Only the Owner pointer changes here. SetOwner is not called, so the area's record
             // still carries the old owner, and the recount has to judge the camp by the pointer.
             t.Area("BlueCity").Owner = t.world.CampObjects[2];
         },
         {9999, 4, 3, 2, 0, 2, 10}},
        {"a damaged airfield adds nothing",
         "BlueCity",
         [](AreaOps& t) { t.Area("BlueCity").Slots[2]->Rec.HP = 0; },
         {9999, 4, 0, 2, 0, 2, 10}},
        {"damaged installations give no grade; the level bonus is added",
         "BlueCity",
         [](AreaOps& t) {
             // With the port and the factory at 0 HP, both grades of 10 drop out. The capital and
             // the airfield leave 5, and the level bonus of 3 makes 8.
             t.Area("BlueCity").Slots[1]->Rec.HP = 0;
             t.Area("BlueCity").Slots[3]->Rec.HP = 0;
             t.Area("BlueCity").Rec->LevelBonus = 3;
         },
         {9999, 0, 3, 2, 0, 2, 8}},
        {"loaded units and units without strength are not counted",
         "BlueCity",
         [](AreaOps& t) {
             // One land unit and one air wing drop out for different reasons, so both counts go
             // from 2 to 1 while the capacities stay the same.
             t.Unit("1st Rifles").Strength = 0;
             t.Unit("1st Wing").State = kStateLoaded;
         },
         {9999, 4, 3, 1, 0, 1, 10}},
        {"a sea zone: 9999 plus the shared ports (their grade too); cargo counts as a ship",
         "BlueSea",
         [](AreaOps&) {},
         {9999, 9999 + 4 + 4, 0, 0, 2, 0, 10}},
        {"a vacant field", "Field", [](AreaOps&) {}, {9999, 0, 0, 0, 0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each change edits the loaded world directly, so the fixture is loaded afresh for every
        // row. Otherwise the port destroyed in one row would still be missing in the next.
        world.Clear();
        SetUp();
        c.change(*this);
        TArea& area = Area(c.area);
        RecountArea(area);
        const TRecount got{area.LandCap,  area.SeaCap,   area.AirCap, area.LandCount,
                           area.SeaCount, area.AirCount, area.Grade};
        EXPECT_EQ(got.land_cap, c.expected.land_cap);
        EXPECT_EQ(got.sea_cap, c.expected.sea_cap);
        EXPECT_EQ(got.air_cap, c.expected.air_cap);
        EXPECT_EQ(got.land, c.expected.land);
        EXPECT_EQ(got.sea, c.expected.sea);
        EXPECT_EQ(got.air, c.expected.air);
        EXPECT_EQ(got.grade, c.expected.grade);
    }
}

TEST_F(AreaOps, AreaIntegrityTable) {
    struct TCase {
        const char* what;
        // Each pair is HP first, then MaxHP.
        std::array<std::pair<int, int>, 4> hp_max;  // slots 0..3 of BlueCity
        int expected;
    };
    // The result is the sum of HP times 100 over the sum of MaxHP, cut to a whole number: 899 of
    // 900 gives 99 and 1400 of 900 gives 155. An average of the slot percentages would give 125
    // for the latter. Two exceptions show: a remainder too small for 1 percent still gives 1, and
    // a MaxHP sum of 0 gives 0.
    const TCase cases[] = {
        {"intact", {{{500, 500}, {200, 200}, {100, 100}, {100, 100}}}, 100},
        {"half", {{{250, 500}, {100, 200}, {50, 100}, {50, 100}}}, 50},
        {"truncated", {{{499, 500}, {200, 200}, {100, 100}, {100, 100}}}, 99},
        {"1 HP of 1000 is 1, not 0", {{{1, 1000}, {0, 0}, {0, 0}, {0, 0}}}, 1},
        {"nothing left", {{{0, 500}, {0, 200}, {0, 100}, {0, 100}}}, 0},
        {"every MaxHP 0", {{{5, 0}, {5, 0}, {0, 0}, {0, 0}}}, 0},
        {"HP raised above MaxHP", {{{1000, 500}, {200, 200}, {100, 100}, {100, 100}}}, 155},
        {"no overflow",
         {{{2000000000, 2000000000}, {2000000000, 2000000000}, {0, 0}, {0, 0}}},
         100},
    };
    TArea& area = Area("BlueCity");
    // No reload is needed between rows, because every row overwrites HP and MaxHP of the same four
    // slots.
    for (const TCase& c : cases) {
        for (int j = 0; j < 4; ++j) {
            area.Slots[j]->Rec.HP = c.hp_max[j].first;
            area.Slots[j]->Rec.MaxHP = c.hp_max[j].second;
        }
        EXPECT_EQ(AreaIntegrity(area), c.expected) << c.what;
    }
    // Vacant lots and empty slots do not count: an area of nothing else has 0.
    EXPECT_EQ(AreaIntegrity(Area("Field")), 0);
}

TEST_F(AreaOps, HasRoomAndCapacityUseTheLastFlag) {
    TArea& area = Area("BlueCity");  // land 2/9999, sea 0/4, air 2/3
    EXPECT_TRUE(HasRoom(area, 1));
    EXPECT_TRUE(HasRoom(area, 2));
    EXPECT_TRUE(HasRoom(area, 4));
    // The airfield now holds exactly its two wings, and a full area has no room. RecountArea is
    // not called in between, so HasRoom must notice the new slot capacity itself.
    Area("BlueCity").Slots[2]->Rec.Capacity = 2;
    EXPECT_FALSE(HasRoom(area, 4));
    EXPECT_FALSE(HasRoom(area, 1 | 4));  // air decides
    EXPECT_TRUE(HasRoom(area, 4 | 8));   // land (8) decides
    EXPECT_TRUE(HasCapacity(area, 16));
    // Flag 2 asks for sea capacity, which RedCity lacks. Flag 0 in the next check selects no kind
    // at all and gives false.
    EXPECT_FALSE(HasCapacity(Area("RedCity"), 2));
    EXPECT_FALSE(HasRoom(area, 0));
}

TEST_F(AreaOps, SlotQueries) {
    TArea& blue = Area("BlueCity");
    TCamp& blue_camp = Camp("Blue");
    TCamp& red_camp = Camp("Red");
    EXPECT_EQ(AirfieldSlot(blue, blue_camp), 2);
    EXPECT_EQ(PortSlot(blue, blue_camp), 1);
    EXPECT_EQ(AirfieldSlot(blue, red_camp), -1);  // not allied with the owner
    // A destroyed airfield keeps its slot but is no longer found, so callers must expect -1 even
    // for the owner's own camp.
    blue.Slots[2]->Rec.HP = 0;
    EXPECT_EQ(AirfieldSlot(blue, blue_camp), -1);
    EXPECT_EQ(FindPortInst(blue), blue.Slots[1]);
    EXPECT_TRUE(HasSeaAccess(blue));
    EXPECT_TRUE(HasSeaAccess(Area("BlueSea")));
    EXPECT_FALSE(HasSeaAccess(Area("RedCity")));
    EXPECT_TRUE(IsSeaArea(Area("BlueSea")));
    EXPECT_TRUE(IsIslandArea(Area("Isle")));
}

TEST_F(AreaOps, HostilesAndStrength) {
    TArea& sea = Area("BlueSea");
    EXPECT_TRUE(HasHostile(sea, Camp("Blue")));  // the Red raiders
    EXPECT_TRUE(HasHostile(sea, Camp("Red")));   // the Blue fleet
    EXPECT_FALSE(HasHostile(Area("RedCity"), Camp("Red")));
    // A destination marks the raiders as leaving. HasHostileStaying then skips them, while
    // HasHostile still counts them until they have gone.
    Unit("Red Raiders").DestArea = FindArea("Isle");
    EXPECT_FALSE(HasHostileStaying(sea, Camp("Blue")));
    EXPECT_TRUE(HasHostile(sea, Camp("Blue")));
    // The outsider camp is never hostile.
    EXPECT_FALSE(HasHostile(sea, Camp("Outsider")));

    // The power equals that of the Rifles alone, so the two air wings in BlueCity add nothing to
    // it. An area without units gives camp 0 and power 0.
    const TStrongest strongest = StrongestCamp(Area("BlueCity"));
    EXPECT_EQ(strongest.CampIndex, 3);
    EXPECT_EQ(strongest.Power, UnitPower(Unit("1st Rifles")));  // the tank is in production
    EXPECT_EQ(StrongestCamp(Area("Field")).CampIndex, 0);
    EXPECT_EQ(StrongestCamp(Area("Field")).Power, 0);
}

TEST_F(AreaOps, AirborneAttackOnOneInstallation) {
    TButai& guard = Unit("Red Guard");
    SetBase(guard, Area("BlueCity").Slots[0]);
    guard.State = kStateAirborne;
    // For an airborne unit this entry holds the slot under attack. The base is slot 0, yet only
    // slot 3 reports the attack, so the base slot does not decide.
    guard.UnitTail[2] = 3;
    EXPECT_TRUE(UnderAirborneAttack(*Area("BlueCity").Slots[3]));
    EXPECT_FALSE(UnderAirborneAttack(*Area("BlueCity").Slots[2]));
    // The target entry still says 3; leaving the airborne state is enough to end the attack.
    guard.State = kStateStandby;
    EXPECT_FALSE(UnderAirborneAttack(*Area("BlueCity").Slots[3]));
}

TEST_F(AreaOps, SetOwnerKeepsRecordAndScriptVariables) {
    TArea& field = Area("Field");
    // The owner is kept in four places that must agree: the pointer, the name and index in the
    // record, and the script variable at the area's index, which is 5 for Field.
    SetOwner(field, &Camp("Red"));
    EXPECT_EQ(field.Owner, &Camp("Red"));
    EXPECT_EQ(field.Rec->OwnerName.View(), "Red");
    EXPECT_EQ(field.Rec->OwnerIndex, 4);
    EXPECT_EQ(ScriptVars[5], 4);
    SetOwner(field, nullptr);  // refused
    EXPECT_EQ(field.Owner, &Camp("Red"));
}

TEST_F(AreaOps, NeighbourLookups) {
    const TAreaRec& blue = *Area("BlueCity").Rec;
    EXPECT_EQ(UsedNeighbourCount(blue), 2);
    EXPECT_EQ(NeighbourSlot(blue, "BlueSea"), 1);
    EXPECT_EQ(NeighbourSlot(blue, "Isle"), -1);
    EXPECT_TRUE(IsNeighbour(blue, "RedCity"));
    EXPECT_FALSE(IsNeighbour(blue, "-1"));  // unused entries are not looked at
    // NeighbourValue takes an area index where NeighbourSlot takes a name. An area that is no
    // neighbour and an index beyond the area table, such as 77, both give -1.
    EXPECT_EQ(NeighbourValue(blue, FindArea("BlueSea")), 1);
    EXPECT_EQ(NeighbourValue(blue, FindArea("Field")), -1);
    EXPECT_EQ(NeighbourValue(blue, 77), -1);
}

}  // namespace
