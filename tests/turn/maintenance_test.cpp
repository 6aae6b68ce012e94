/*
 * Checks the steps of the maintenance pass one at a time on the fixture world and then the pass as
 * a whole, with a hook that watches the units arrive. A strength of 0 marks a unit as destroyed
 * and an HP of 0 an installation as ruined; some steps set such marks and others act on them, so
 * their order matters. Steps that take a first theatre area get 1 here. Units change place and
 * areas change hands through SetBase and SetOwner rather than by writing the links.
 */
#include "turn/maintenance.h"

#include <gtest/gtest.h>

#include <cstring>

#include "script/script_vars.h"
#include "tests/support/turn_fixture.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

// The fixture's areas all lie before the scenario's theatre: the tests treat every
// area from 1 on as theatre.
constexpr int kTestTheatre = 1;

using TMaintenanceTest = TTurnTest;

void MoveTo(TButai& unit, TInst& inst) {
    SetBase(unit, &inst);
}

TEST_F(TMaintenanceTest, LostCarrierTakesItsCargoAndTheWrecksAreRemoved) {
    TButai& fleet = Unit("1st Fleet");
    TButai& wing = Unit("1st Wing");
    TButai& guard = Unit("Red Guard");
    ASSERT_TRUE(LoadCarrier(fleet, wing));
    // Only the carrier is marked; DestroyLostCargo passes the 0 on to its cargo, and it has to run
    // before the removal, which would otherwise take the fleet alone.
    fleet.Strength = 0;
    const size_t before = world.AllButai.size();
    DestroyLostCargo(world);
    EXPECT_EQ(wing.Strength, 0);
    EXPECT_GT(guard.Strength, 0);
    RemoveDestroyedUnits(world);
    EXPECT_EQ(world.AllButai.size(), before - 2);
    for (const TButai* unit : world.AllButai) EXPECT_GT(unit->Strength, 0);
}

TEST_F(TMaintenanceTest, DestroyedGarrisonNextToFriendsComesBack) {
    TButai& rifles = Unit("1st Rifles");
    const int city = Area("BlueCity").Index;
    // Base and arms are kept aside, since the returning garrison is searched by them and not
    // through the reference to the destroyed unit.
    TInst* base = rifles.Base;
    const int arms = rifles.ArmsIndex;
    rifles.GarrisonArea = city;
    rifles.Strength = 0;
    // The fleet in the neighbouring sea zone is Blue's.
    RemoveDestroyedUnits(world);
    const TButai* fresh = nullptr;
    for (const TButai* unit : base->Units) {
        if (unit->ArmsIndex == arms && unit->GarrisonArea == city) fresh = unit;
    }
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Strength, fresh->MaxStrength);
    EXPECT_EQ(fresh->DestArea, city);
    EXPECT_EQ(fresh->Camp, &Camp("Blue"));
}

TEST_F(TMaintenanceTest, DestroyedUnitWithoutFriendsNearbyIsGone) {
    TButai& guard = Unit("Red Guard");
    guard.GarrisonArea = Area("RedCity").Index;
    guard.Strength = 0;
    const size_t before = world.AllButai.size();
    RemoveDestroyedUnits(world);
    EXPECT_EQ(world.AllButai.size(), before - 1);
}

struct TRepairCase {
    int hp;
    int strength;
    int state;
    int expectHp;
    int expectSeized;  // a repair clears the taken-intact mark
};

TEST_F(TMaintenanceTest, InfantryRepairsHalfItsStrength) {
    // Half of 7 is 3 and half of 1 is 0 in whole numbers. The last row gains no HP and still loses
    // the mark, whereas a busy unit leaves the mark alone.
    const TRepairCase cases[] = {
        {90, 7, kStateStandby, 93, 0},  // need 3, work 3
        {95, 7, kStateStandby, 97, 0},  // need 2 is fully covered
        {99, 7, kStateLoaded, 100, 0},  // capped at the maximum
        {90, 7, kStateOrdered, 90, 1},  // busy units do not repair
        {90, 1, kStateStandby, 90, 0},  // strength 1 does no work
    };
    for (const TRepairCase& c : cases) {
        SCOPED_TRACE(c.hp);
        SetUp();
        TButai& rifles = Unit("1st Rifles");
        rifles.Strength = c.strength;
        rifles.State = c.state;
        TInstRec& works = Slot("BlueCity", 3).Rec;
        works.HP = c.hp;
        works.Seized[0] = 1;
        RepairInstallations(world, kTestTheatre);
        EXPECT_EQ(works.HP, c.expectHp);
        EXPECT_EQ(works.Seized[0], c.expectSeized);
    }
}

TEST_F(TMaintenanceTest, NoRepairsWhileEnemiesAreInTheArea) {
    // The enemy stands in slot 0 and the damage is in slot 3: an enemy elsewhere in the area is
    // enough to stop the repairs.
    MoveTo(Unit("Red Guard"), Slot("BlueCity", 0));
    Slot("BlueCity", 3).Rec.HP = 50;
    RepairInstallations(world, kTestTheatre);
    EXPECT_EQ(Slot("BlueCity", 3).Rec.HP, 50);
}

TEST_F(TMaintenanceTest, MoraleWearsInEnemyLandAndRecoversAtHome) {
    TButai& rifles = Unit("1st Rifles");
    TButai& guard = Unit("Red Guard");
    rifles.Morale = 40;
    guard.Morale = 3;
    MoveTo(guard, Slot("Field", 0));  // the reserve camp's land: no relation
    WearAndRestoreMorale(world);
    // At home 40 gains 35; with an enemy in the area, below, the same 40 gains only 25.
    EXPECT_EQ(rifles.Morale, 75);
    EXPECT_LE(guard.Morale, 2);

    rifles.Morale = 40;
    MoveTo(guard, Slot("BlueCity", 0));  // an enemy at home slows the recovery
    WearAndRestoreMorale(world);
    EXPECT_EQ(rifles.Morale, 65);
}

TEST_F(TMaintenanceTest, RuinedAreaGoesToItsClaimantOrTheNeutralCamp) {
    // Camp 3 is Blue, whose rifles stand in the ruined city. Its claim succeeds only when the
    // defender is leaving; a claim by camp 2 ends with the neutral camp even then.
    const struct {
        int claimant;
        bool guardLeaves;
        const char* owner;
    } cases[] = {{2, true, "Neutral"}, {3, true, "Blue"}, {3, false, "Neutral"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimant);
        SetUp();
        TArea& red = Area("RedCity");
        for (TInst* inst : red.Slots) {
            if (inst != nullptr) inst->Rec.HP = 0;
        }
        red.Claimant = c.claimant;
        MoveTo(Unit("1st Rifles"), *red.Slots[0]);
        if (c.guardLeaves) Unit("Red Guard").DestArea = Area("Field").Index;
        HandOverRuinedAreas(world, kTestTheatre);
        EXPECT_EQ(red.Owner, &Camp(c.owner));
        EXPECT_EQ(red.Slots[0]->Rec.HP, 1);
    }
}

TEST_F(TMaintenanceTest, CampThatLostItsCapitalDissolves) {
    // Red first gains a second area and then loses its capital, so the two can be told apart:
    // Field turns neutral, RedCity stays with its conqueror, and Red's units pass to the owner of
    // the area they stand in.
    SetOwner(Area("Field"), &Camp("Red"));
    SetOwner(Area("RedCity"), &Camp("Blue"));
    TButai& guard = Unit("Red Guard");
    TButai& raiders = Unit("Red Raiders");
    NeutraliseCampsWithoutCapital(world);
    EXPECT_EQ(Area("Field").Owner, &Camp("Neutral"));
    EXPECT_EQ(Area("RedCity").Owner, &Camp("Blue"));
    EXPECT_EQ(guard.Camp, &Camp("Blue"));
    EXPECT_EQ(guard.State, kStateStandby);
    EXPECT_EQ(raiders.Camp, Area("BlueSea").Owner);
    EXPECT_EQ(raiders.State, raiders.Carrier != nullptr ? kStateLoaded : kStateStandby);
}

TEST_F(TMaintenanceTest, RuinedWorksStopAndProductionThereIsLost) {
    TInst& works = Slot("BlueCity", 3);
    works.Rec.HP = 0;
    works.Rec.BuildLeft = 2;
    TArmsRec& tank = Arms("Tank");
    tank.DevState = 2;
    tank.DevArea = Area("BlueCity").Index;
    tank.DevSlot = 3;
    TButai& tanks = Unit("1st Tanks");
    MoveTo(tanks, works);
    tanks.State = kStateProducing;
    // Production in a ruined place is lost by setting the strength to 0; taking the unit off the
    // list is the removal step's work.
    DestroyLostProduction(world, kTestTheatre);
    StopRuinedDevelopment(world);
    StopRuinedConstruction(world, kTestTheatre);
    EXPECT_EQ(tanks.Strength, 0);
    EXPECT_EQ(tank.DevState, 0);
    EXPECT_EQ(works.Rec.BuildLeft, 0);
}

TEST_F(TMaintenanceTest, HistoryRecordsAreWrittenWithoutGaps) {
    TMemoryStream history;
    PlayerCamp->Rec->Funds = 0x01020304;
    // Records follow one another by turn at 213 bytes each, so turn 2 cannot be written while turn
    // 1 is missing.
    RecordTurnHistory(world, *PlayerCamp, 2, history);  // turn 1 is missing
    EXPECT_EQ(history.Size(), 0u);
    RecordTurnHistory(world, *PlayerCamp, 1, history);
    ASSERT_EQ(history.Size(), 213u);
    const uint8_t* r = history.Data();
    EXPECT_EQ(r[0], 1);
    int32_t funds = 0, research = 0, materials = 0;
    // One byte for the turn, three four-byte stocks and 200 owner bytes make 1 + 12 + 200 = 213.
    // The stocks start at odd offsets, hence memcpy instead of a cast.
    std::memcpy(&funds, r + 1, 4);
    std::memcpy(&research, r + 5, 4);
    std::memcpy(&materials, r + 9, 4);
    EXPECT_EQ(funds, 0x01020304);
    EXPECT_EQ(research, PlayerCamp->Rec->Research);
    EXPECT_EQ(materials, PlayerCamp->Rec->Materials);
    EXPECT_EQ(r[13 + Area("BlueCity").Index], 3);
    EXPECT_EQ(r[13 + Area("RedCity").Index], 4);
    EXPECT_EQ(r[13 + 150], 0);  // beyond the areas

    RecordTurnHistory(world, *PlayerCamp, 2, history);
    EXPECT_EQ(history.Size(), 426u);
    PlayerCamp->Rec->Funds = 7;
    RecordTurnHistory(world, *PlayerCamp, 1, history);  // replaced in place
    EXPECT_EQ(history.Size(), 426u);
    std::memcpy(&funds, history.Data() + 1, 4);
    EXPECT_EQ(funds, 7);
}

TEST_F(TMaintenanceTest, WholePassOrdersUnitsClearsRoutesAndDecaysTheColdWave) {
    ColdWave = 2;
    ScriptVars[1001] = 1;
    TButai& rifles = Unit("1st Rifles");
    rifles.DestArea = Area("RedCity").Index;
    // A leftover of an older route: by the arrival step the route starts with the destination and
    // this entry is -1, and after the pass the first entry is -1 as well.
    rifles.Route[5] = 3;
    std::vector<const TButai*> arrived;
    TMaintenanceHooks hooks;
    hooks.ArriveStep = [&](TButai& unit) {
        if (&unit == &rifles) {
            EXPECT_EQ(unit.DestArea, Area("RedCity").Index);
            EXPECT_EQ(unit.DestSlot, 0);
            EXPECT_EQ(unit.Route[0], Area("RedCity").Index);
            EXPECT_EQ(unit.Route[5], -1);
        }
        arrived.push_back(&unit);
    };
    TMemoryStream history;
    RunMaintenance(world, *PlayerCamp, history, hooks);
    EXPECT_EQ(arrived.size(), world.AllButai.size());
    EXPECT_EQ(arrived.front(), world.AllButai.back());  // last to first
    EXPECT_EQ(rifles.Route[0], -1);
    EXPECT_EQ(ColdWave, 1);
    EXPECT_EQ(history.Size(), 213u);
}

}  // namespace

namespace {

TEST_F(TMaintenanceTest, FleetLeavesARuinedPortForItsSeaZone) {
    TButai& fleet = Unit("1st Fleet");
    // The fleet sits in the seat, not in the port's slot, and still has to leave, because the port
    // of the area is ruined.
    SetBase(fleet, &Slot("BlueCity", 0));
    Slot("BlueCity", 1).Rec.HP = 0;  // the port
    ExpelFleetsFromRuinedPorts(world, kTestTheatre);
    EXPECT_EQ(fleet.DestArea, Area("BlueSea").Index);
    EXPECT_EQ(fleet.State, kStateOrdered);
    EXPECT_EQ(Unit("1st Rifles").DestArea, -1);  // land units stay
}

TEST_F(TMaintenanceTest, MinorCampTakesAMajorCampsAreaItHolds) {
    const struct {
        const char* unit;
        const char* owner;
    } cases[] = {{"Red Guard", "Red"}, {"1st Wing", "Reserve"}};  // carrier aircraft do not
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        SetUp();
        // Field starts with the Reserve camp, so in the second case an unchanged owner means the
        // wing took nothing.
        SetBase(Unit(c.unit), &Slot("Field", 0));
        OccupyByMinorCamps(world, kTestTheatre);
        EXPECT_EQ(Area("Field").Owner, &Camp(c.owner));
    }
}

}  // namespace
