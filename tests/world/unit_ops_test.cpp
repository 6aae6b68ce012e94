// The unit life cycle on the fixture world: bases, carriers, creation, deletion,
// replenishment, modification and the transport forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/sjis.h"
#include "tests/support/fixture_world.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

using UnitOps = TLoadedWorldTest;

// The pointer is compared and never followed, so this may be asked about a unit that has already
// been deleted.
bool InWorld(const TWorld& world, const TButai* unit) {
    return std::find(world.AllButai.begin(), world.AllButai.end(), unit) != world.AllButai.end();
}

// Three new navy fighters at BlueCity's airfield, loaded onto the carrier.
std::vector<TButai*> LoadThreeWings(UnitOps& t, TButai& carrier) {
    std::vector<TButai*> wings;
    for (int i = 0; i < 3; ++i) {
        TButai* wing = NewUnit(*t.Area("BlueCity").Slots[2], FindArms("Navy_Fighter"));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a vector.
        EXPECT_TRUE(LoadCarrier(carrier, *wing));
        wings.push_back(wing);
    }
    // On an empty carrier the order matches the places: wings[0] is in Carried[0], wings[1] in
    // Carried[1] and so on. The tests below rely on that.
    return wings;
}

TEST_F(UnitOps, NewUnitTakesTheInstallationsAreaAndOwner) {
    // Read before the call, because creating a unit uses up this number and moves the counter on.
    const int id = NextButaiId;
    TInst& works = *Area("BlueCity").Slots[3];
    TButai* unit = NewUnit(works, FindArms("Tank"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Id, id);
    EXPECT_EQ(NextButaiId, id + 1);
    EXPECT_EQ(unit->ListIndex, static_cast<int>(world.AllButai.size()) - 1);
    EXPECT_EQ(unit->Base, &works);
    EXPECT_TRUE(works.HasUnit(unit));
    EXPECT_EQ(unit->SlotIndex, 3);
    EXPECT_EQ(unit->BaseListIndex, works.ListIndex);
    EXPECT_EQ(unit->Camp, &Camp("Blue"));
    EXPECT_EQ(unit->CampName.View(), "Blue");
    EXPECT_EQ(unit->AreaName.View(), "BlueCity");
    EXPECT_EQ(unit->Strength, 10);
    EXPECT_EQ(unit->MaxStrength, 10);
    EXPECT_EQ(unit->Morale, 100);
    EXPECT_EQ(unit->State, kStateStandby);
    EXPECT_EQ(unit->SavedArmsIndex, FindArms("Tank"));
    // -1 is the mark for none in the carrier, destination and route fields; 0 would be a valid
    // area or id.
    EXPECT_EQ(unit->CarrierId, -1);
    EXPECT_EQ(unit->DestArea, -1);
    EXPECT_EQ(unit->Route[0], -1);

    // Both ends of the index range are tried: -1 and ArmsCount, one past the last row. A refused
    // creation must neither grow the list nor use up an id.
    const size_t count = world.AllButai.size();
    EXPECT_EQ(NewUnit(works, -1), nullptr);
    EXPECT_EQ(NewUnit(works, ArmsCount), nullptr);
    EXPECT_EQ(world.AllButai.size(), count);
    EXPECT_EQ(NextButaiId, id + 1);
}

TEST_F(UnitOps, BasesKeepTheirListsRight) {
    TButai& rifles = Unit("1st Rifles");
    TInst& city = *Area("BlueCity").Slots[0];
    TInst& red = *Area("RedCity").Slots[0];
    // One call has to keep four things in step: the old installation's list, the new one's list,
    // the unit's area and the area name.
    SetBase(rifles, &red);
    EXPECT_FALSE(city.HasUnit(&rifles));
    EXPECT_TRUE(red.HasUnit(&rifles));
    EXPECT_EQ(rifles.Area, &Area("RedCity"));
    EXPECT_EQ(rifles.AreaName.View(), "RedCity");
    // No installation: nothing changes.
    SetBase(rifles, nullptr);
    EXPECT_EQ(rifles.Base, &red);
    // Registering twice keeps one entry; removing an absent unit changes nothing.
    red.AddUnit(&rifles);
    // SetBase above already registered the unit here, so the explicit AddUnit was the second
    // attempt.
    EXPECT_EQ(std::count(red.Units.begin(), red.Units.end(), &rifles), 1);
    const size_t before = city.Units.size();
    city.RemoveUnitFromList(&rifles);
    EXPECT_EQ(city.Units.size(), before);
    // Leaving the map.
    SetArea(rifles, nullptr);
    EXPECT_EQ(rifles.AreaName.View(), "A_EXIT");
    // Leaving the map also drops the base and the entry in its list; otherwise the installation
    // would still list a unit that is nowhere.
    EXPECT_EQ(rifles.Base, nullptr);
    EXPECT_FALSE(red.HasUnit(&rifles));
    SetCamp(rifles, nullptr);
    EXPECT_EQ(rifles.CampName.View(), SJ("無所属"));
}

TEST_F(UnitOps, CarrierTakesAtMostFourWhateverItsCapacitySays) {
    TButai& carrier = Unit("1st Fleet");
    // Guards the premise: with a capacity of 4 or less in the fixture, the limit of four places
    // would not be put to the test.
    ASSERT_EQ(carrier.Arms->CarryCapacity, 6);
    EXPECT_EQ(CarrierPlaces(carrier), 4);
    std::vector<TButai*> wings = LoadThreeWings(*this, carrier);
    TButai& fourth = Unit("1st Wing");
    EXPECT_TRUE(LoadCarrier(carrier, fourth));
    EXPECT_EQ(fourth.State, kStateLoaded);
    EXPECT_EQ(fourth.CarrierId, carrier.Id);
    EXPECT_EQ(fourth.Carrier, &carrier);
    EXPECT_EQ(CarriedCount(carrier), 4);
    // Three new wings and 1st Wing fill the four places, so this fifth unit is refused although
    // the capacity of 6 would admit it. The refusal leaves its carrier link empty.
    EXPECT_FALSE(LoadCarrier(carrier, Unit("2nd Wing")));
    EXPECT_EQ(Unit("2nd Wing").Carrier, nullptr);
}

TEST_F(UnitOps, LoadCarrierRefusesCyclesAndDoubleLoads) {
    TButai& carrier = Unit("1st Fleet");
    EXPECT_FALSE(LoadCarrier(carrier, carrier));
    TButai* second = NewUnit(*Area("BlueSea").Slots[0], FindArms("Carrier"));
    // A carrier may itself be cargo, so nesting is allowed; what gets refused is a loop or a
    // second carrier for the same unit.
    ASSERT_TRUE(LoadCarrier(carrier, *second));
    EXPECT_FALSE(LoadCarrier(*second, carrier));  // would carry itself
    TButai* third = NewUnit(*Area("BlueSea").Slots[0], FindArms("Carrier"));
    EXPECT_FALSE(LoadCarrier(*third, *second));  // already carried
    EXPECT_EQ(CarriedCount(*third), 0);
}

TEST_F(UnitOps, DeletingTheFirstOfThreeCarriedPacksTheOthersToTheFront) {
    TButai& carrier = Unit("1st Fleet");
    std::vector<TButai*> wings = LoadThreeWings(*this, carrier);
    DeleteUnit(wings[0]);
    // The places go from w0, w1, w2, empty to w1, w2, empty, empty. Unload behaves differently and
    // leaves a gap.
    EXPECT_EQ(carrier.Carried[0], wings[1]);
    EXPECT_EQ(carrier.Carried[1], wings[2]);
    EXPECT_EQ(carrier.Carried[2], nullptr);
    EXPECT_FALSE(InWorld(world, wings[0]));
    EXPECT_EQ(CarriedCount(carrier), 2);
}

TEST_F(UnitOps, DeletingACarrierDeletesItsCargo) {
    TButai& carrier = Unit("1st Fleet");
    std::vector<TButai*> wings = LoadThreeWings(*this, carrier);
    const size_t count = world.AllButai.size();
    TInst& airfield = *Area("BlueCity").Slots[2];
    DeleteUnit(&carrier);
    // Four units go: the carrier and its three wings.
    EXPECT_EQ(world.AllButai.size(), count - 4);
    for (TButai* wing : wings) {
        EXPECT_FALSE(InWorld(world, wing));
        EXPECT_FALSE(airfield.HasUnit(wing));
    }
    EXPECT_FALSE(Area("BlueSea").Slots[0]->HasUnit(&carrier));
}

TEST_F(UnitOps, RemovingACarrierLeavesItsCargoInTheWorld) {
    TButai& carrier = Unit("1st Fleet");
    std::vector<TButai*> wings = LoadThreeWings(*this, carrier);
    // Unlike DeleteUnit, this releases the cargo: each wing stays in the world list, loses both
    // its carrier pointer and its carrier id, and returns to standby.
    RemoveUnit(&carrier);
    for (TButai* wing : wings) {
        EXPECT_TRUE(InWorld(world, wing));
        EXPECT_EQ(wing->Carrier, nullptr);
        EXPECT_EQ(wing->CarrierId, -1);
        EXPECT_EQ(wing->State, kStateStandby);
    }
    // And a carried unit leaves its carrier's places.
    TButai& other = Unit("1st Rifles");
    TButai* carrier2 = NewUnit(*Area("BlueSea").Slots[0], FindArms("Carrier"));
    // Loading works again because the removal above cleared the links; LoadCarrier refuses a unit
    // that still has a carrier.
    ASSERT_TRUE(LoadCarrier(*carrier2, *wings[0]));
    ASSERT_TRUE(LoadCarrier(*carrier2, *wings[1]));
    RemoveUnit(wings[0]);
    EXPECT_EQ(carrier2->Carried[0], wings[1]);
    EXPECT_EQ(CarriedCount(*carrier2), 1);
    EXPECT_TRUE(InWorld(world, &other));
}

TEST_F(UnitOps, UnloadPutsTheUnitAtTheCarriersBase) {
    TButai& carrier = Unit("1st Fleet");
    std::vector<TButai*> wings = LoadThreeWings(*this, carrier);
    Unload(carrier, 1, kStateLaunched);
    // The place stays empty and the wing behind it does not move up, so code that walks the places
    // must skip gaps and not stop at the first one. CarriedCount still finds 2 at the end.
    EXPECT_EQ(carrier.Carried[1], nullptr);
    EXPECT_EQ(wings[1]->Carrier, nullptr);
    EXPECT_EQ(wings[1]->CarrierId, -1);
    EXPECT_EQ(wings[1]->State, kStateLaunched);
    // The wing was created at the airfield of BlueCity, but it comes out where the carrier is now.
    EXPECT_EQ(wings[1]->Base, carrier.Base);
    EXPECT_EQ(wings[1]->Area, carrier.Area);
    Unload(carrier, 7, 0);  // outside the places: nothing
    EXPECT_EQ(CarriedCount(carrier), 2);
}

TEST_F(UnitOps, ReplenishTable) {
    struct TCase {
        const char* what;
        // Whether the ship's camp is the player's; the price limit of 2000 applies to the other
        // camps.
        bool player;
        int price1, strength, funds, materials;
        bool done;
        // What the camp has left afterwards; a refusal must leave both stocks as they were.
        int funds_after, materials_after;
    };
    // A destroyer of full strength 100 (Price2 600).
    const TCase cases[] = {
        {"pays for the missing part", true, 800, 40, 1000, 1000, true, 1000 - 480, 1000 - 360},
        {"needs more than the cost", true, 800, 40, 480, 1000, false, 480, 1000},
        {"materials too", true, 800, 40, 1000, 360, false, 1000, 360},
        {"nothing missing costs nothing", true, 800, 100, 1, 1, true, 1, 1},
        {"a computer ship costing above 2000 is not replenished", false, 3000, 0, 9000, 9000, false,
         9000, 9000},
        {"a computer ship costing 2000 is", false, 2000, 0, 9000, 9000, true, 7000, 8400},
        {"the player's ship is", true, 3000, 0, 9000, 9000, true, 6000, 8400},
    };
    TCamp& blue = Camp("Blue");
    for (const TCase& c : cases) {
        TButai* ship = NewUnit(*Area("BlueSea").Slots[0], FindArms("Destroyer"));
        // NewUnit gives the unit the installation's owner, so the camp that pays is set
        // explicitly.
        SetCamp(*ship, &blue);
        PlayerCamp = c.player ? &blue : &Camp("Red");
        ship->Strength = c.strength;
        // This writes to the arms row shared by every destroyer, so each case has to set its own
        // price before replenishing.
        ship->Arms->Price1 = c.price1;
        blue.Rec->Funds = c.funds;
        blue.Rec->Materials = c.materials;
        EXPECT_EQ(Replenish(*ship), c.done) << c.what;
        EXPECT_EQ(blue.Rec->Funds, c.funds_after) << c.what;
        EXPECT_EQ(blue.Rec->Materials, c.materials_after) << c.what;
        // It is all or nothing: full strength when paid, otherwise the old strength with no
        // partial repair.
        EXPECT_EQ(ship->Strength, c.done ? 100 : c.strength) << c.what;
    }
}

TEST_F(UnitOps, ReplenishFillsTheCargoForFree) {
    TButai& carrier = Unit("1st Fleet");
    TButai& wing = Unit("1st Wing");  // 4 of 12
    ASSERT_TRUE(LoadCarrier(carrier, wing));
    carrier.Strength = 50;
    Camp("Blue").Rec->Funds = 100000;
    Camp("Blue").Rec->Materials = 100000;
    EXPECT_TRUE(Replenish(carrier));
    EXPECT_EQ(wing.Strength, 12);
    // The 1000 is the carrier's own bill for its missing strength. The wing's 8 missing points,
    // from 4 up to 12, add nothing to it.
    EXPECT_EQ(Camp("Blue").Rec->Funds, 100000 - 1000);
}

TEST_F(UnitOps, StartModifyPaysHalfTheDifference) {
    TButai& rifles = Unit("1st Rifles");  // Price 100/50, modified into Tank 400/300
    TCampRec& blue = *Camp("Blue").Rec;
    const int funds = blue.Funds, materials = blue.Materials;
    // The second argument is a position in the unit's list of modification targets, not an arms
    // index.
    EXPECT_TRUE(StartModify(rifles, 0));
    EXPECT_EQ(rifles.State, kStateModifying);
    EXPECT_EQ(rifles.TargetArms, FindArms("Tank"));
    EXPECT_EQ(rifles.TurnsLeft, 1);
    // Half the old arms' price is credited, then half the rest is paid: (400 - 50) / 2 = 175
    // funds. For materials (300 - 25) / 2 gives 137, as integer division drops the half.
    EXPECT_EQ(blue.Funds, funds - (400 - 100 / 2) / 2);
    EXPECT_EQ(blue.Materials, materials - (300 - 50 / 2) / 2);
    // "-1" names no arms: refused, nothing paid.
    TButai& guard = Unit("Red Guard");
    EXPECT_FALSE(StartModify(guard, 1));
    EXPECT_EQ(guard.State, kStateStandby);
    // Position 5 lies outside the target list and is refused as well.
    EXPECT_FALSE(StartModify(guard, 5));
    // A cheaper target costs nothing.
    ArmsTable[FindArms("Tank")].Price1 = 10;
    ArmsTable[FindArms("Tank")].Price2 = 10;
    // A fresh unit is needed, since 1st Rifles is already being modified. With the lowered price
    // the formula gives (10 - 50) / 2 = -20, which must count as 0 and not as a refund.
    TButai* more = NewUnit(*Area("BlueCity").Slots[0], FindArms("Rifles"));
    const int funds2 = blue.Funds;
    EXPECT_TRUE(StartModify(*more, 0));
    EXPECT_EQ(blue.Funds, funds2);
    // -1 scraps the unit.
    const size_t count = world.AllButai.size();
    // Here -1 is the argument itself, unlike the -1 stored in a target list above, which is
    // refused. The unit is gone after this call, so it must not be used again.
    EXPECT_TRUE(StartModify(*more, -1));
    EXPECT_EQ(world.AllButai.size(), count - 1);
}

TEST_F(UnitOps, TransportFormsAndBack) {
    TButai& rifles = Unit("1st Rifles");  // 10 of 10
    rifles.Strength = 8;
    ASSERT_TRUE(ConvertToTroopTransport(rifles));
    EXPECT_EQ(rifles.Arms, &ArmsTable[TransportArmsIndex]);
    // Just the Arms pointer moves to the transport row. The index keeps naming the real arms,
    // which is how the unit can find its way back.
    EXPECT_EQ(rifles.ArmsIndex, FindArms("Rifles"));
    EXPECT_EQ(rifles.SavedArmsIndex, FindArms("Rifles"));
    EXPECT_EQ(rifles.SavedStrength, 8);
    EXPECT_EQ(rifles.Strength, 1);
    EXPECT_EQ(rifles.MaxStrength, 1);
    // Converting again keeps the real strength.
    ASSERT_TRUE(ConvertToTroopTransport(rifles));
    // The unit now shows strength 1 of 1. Saving that on the second conversion would overwrite the
    // 8, and the restored unit would come back with 1.
    EXPECT_EQ(rifles.SavedStrength, 8);
    ASSERT_TRUE(RestoreFromTransport(rifles));
    EXPECT_EQ(rifles.Arms, &ArmsTable[FindArms("Rifles")]);
    EXPECT_EQ(rifles.Strength, 8);
    EXPECT_EQ(rifles.MaxStrength, 10);
    EXPECT_EQ(rifles.TransportForm, kTransportNone);

    TButai& wing = Unit("2nd Wing");
    ASSERT_TRUE(ConvertToAircraftTransport(wing));
    // The aircraft form uses the row directly after the troop transport, so the two rows must stay
    // adjacent in the table.
    EXPECT_EQ(wing.Arms, &ArmsTable[TransportArmsIndex + 1]);
    EXPECT_EQ(wing.TransportForm, kTransportAircraft);
    ASSERT_TRUE(RestoreFromTransport(wing));
    EXPECT_EQ(wing.Strength, 12);
}

TEST_F(UnitOps, TransportFormsNeedTheirRows) {
    TButai& rifles = Unit("1st Rifles");
    // A real transport ship is no cargo: restoring it must not wipe its strength.
    TButai* ship = NewUnit(*Area("BlueSea").Slots[0], TransportArmsIndex);
    EXPECT_FALSE(RestoreFromTransport(*ship));
    EXPECT_EQ(ship->Strength, 1);
    // The row after the first transport ship must be a transport ship too.
    ArmsTable[TransportArmsIndex + 1].Kind = 0;
    EXPECT_FALSE(ConvertToAircraftTransport(rifles));
    EXPECT_EQ(rifles.Arms, &ArmsTable[FindArms("Rifles")]);
    TransportArmsIndex = -1;
    EXPECT_FALSE(ConvertToTroopTransport(rifles));
    // With no transport row, -1 + 1 would give row 0, an ordinary valid row. The missing index
    // must therefore be tested before adding 1.
    EXPECT_FALSE(ConvertToAircraftTransport(rifles));
    EXPECT_EQ(rifles.Strength, 10);
}

TEST_F(UnitOps, ClearOrdersAndRepairEstimates) {
    TButai& tank = Unit("1st Tanks");  // Price 400/300, strength 10
    tank.DestArea = 3;
    tank.DestSlot = 1;
    tank.Route[0] = 3;
    ClearOrders(tank);
    EXPECT_EQ(tank.DestArea, -1);
    EXPECT_EQ(tank.DestSlot, -1);
    EXPECT_EQ(tank.Route[0], -1);
    tank.Strength = 3;
    // The estimate takes half the price times the missing share: 7 of 10 are missing, so 200 × 7 /
    // 10 = 140, and 150 × 7 / 10 = 105 for the second price.
    EXPECT_EQ(RepairEstimate1(tank), 200 * 7 / 10);
    EXPECT_EQ(RepairEstimate2(tank), 150 * 7 / 10);
    // A full strength of 0 would be a division by zero, so the estimate has to be 0 instead.
    tank.MaxStrength = 0;
    EXPECT_EQ(RepairEstimate1(tank), 0);
}

}  // namespace
