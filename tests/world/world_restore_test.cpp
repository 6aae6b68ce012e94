// Restoring saved units onto a world built from the data files.
#include "world/world_restore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fixture_world.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using WorldRestore = TLoadedWorldTest;

// Takes one block per unit in the order of world.AllButai, so a block's index is the unit's place
// in that list. The damage cases below pick blocks by number and depend on this order.
std::vector<TButaiRec> SavedBlocks(const TWorld& world) {
    std::vector<TButaiRec> blocks;
    for (const TButai* unit : world.AllButai) blocks.push_back(unit->Saved());
    return blocks;
}

TEST_F(WorldRestore, UnitsComeBackWhereTheyWere) {
    TButai& carrier = Unit("1st Fleet");
    TButai& wing = Unit("1st Wing");
    ASSERT_TRUE(LoadCarrier(carrier, wing));
    // An aircraft transport waiting in a land port keeps its form over a save.
    TButai& second = Unit("2nd Wing");
    // The fixture starts this unit at 12, so 9 shows whether the strength travels through the
    // transport form and the save instead of being reset to full.
    second.Strength = 9;
    ASSERT_TRUE(ConvertToAircraftTransport(second));
    const std::vector<TButaiRec> blocks = SavedBlocks(world);
    const int next_id = NextButaiId;
    // These pointers are compared after the restore, which works only if removing and relinking
    // leave the areas and installations at their addresses.
    const TArea* wing_area = wing.Area;
    const TInst* wing_base = wing.Base;

    RemoveAllUnits(world);
    EXPECT_TRUE(world.AllButai.empty());
    EXPECT_TRUE(Area("BlueCity").Slots[0]->Units.empty());
    RelinkWorld(world);
    // A truthy result is a refusal, so the test stops here rather than hand refused blocks to
    // RestoreUnits.
    ASSERT_FALSE(CheckSavedUnits(blocks));
    RestoreUnits(world, blocks);

    ASSERT_EQ(world.AllButai.size(), blocks.size());
    EXPECT_EQ(NextButaiId, next_id);  // the running id is the save's, not grown per unit
    // The units are looked up by name again, since carrier and wing still refer to the objects
    // that RemoveAllUnits took out of the world.
    TButai& fleet = Unit("1st Fleet");
    TButai& wing_again = Unit("1st Wing");
    // The link must be rebuilt in both directions: the carrier's first place points to the wing,
    // and the wing's Carrier points back.
    EXPECT_EQ(fleet.Carried[0], &wing_again);
    EXPECT_EQ(CarriedCount(fleet), 1);
    EXPECT_EQ(wing_again.Carrier, &fleet);
    // Cargo comes back where its own block puts it, not moved to its carrier's place.
    EXPECT_EQ(wing_again.Area, wing_area);
    EXPECT_EQ(wing_again.Base, wing_base);
    EXPECT_EQ(wing_again.Camp, &Camp("Blue"));
    TButai& transport = Unit("2nd Wing");
    // An aircraft transport uses the row after the troop transport: with TransportArmsIndex 6 in
    // the fixture, that is row 7.
    EXPECT_EQ(transport.Arms, &ArmsTable[TransportArmsIndex + 1]);
    ASSERT_TRUE(RestoreFromTransport(transport));
    EXPECT_EQ(transport.Strength, 9);
    EXPECT_EQ(transport.Arms, &ArmsTable[FindArms("Navy_Fighter")]);
    // The troop cargo in the sea zone is cargo again; the unaffiliated guard joins camp 1.
    EXPECT_EQ(Unit("Red Raiders").Arms, &ArmsTable[TransportArmsIndex]);
    EXPECT_EQ(Unit("Isle Watch").Camp, world.CampObjects[1]);
    EXPECT_EQ(Unit("1st Rifles").Base, Area("BlueCity").Slots[0]);
    // The shared ports are shared again.
    EXPECT_EQ(Area("BlueSea").Slots[1], Area("BlueCity").Slots[1]);
    EXPECT_EQ(Area("BlueSea").SlotShared[1], 1);
}

TEST_F(WorldRestore, RefusesBlocksTheWorldCannotHold) {
    ASSERT_TRUE(LoadCarrier(Unit("1st Fleet"), Unit("1st Wing")));
    const std::vector<TButaiRec> good = SavedBlocks(world);
    ASSERT_FALSE(CheckSavedUnits(good));
    struct TCase {
        const char* what;
        std::function<void(std::vector<TButaiRec>&)> damage;
    };
    const TCase cases[] = {
        {"arms index", [](auto& b) { b[0].ArmsIndex = 999; }},
        {"negative arms index", [](auto& b) { b[0].ArmsIndex = -1; }},
        {"saved arms of cargo", [](auto& b) { b[6].SavedArmsIndex = 999; }},
        {"transport form", [](auto& b) { b[0].TransportForm = 7; }},
        {"slot", [](auto& b) { b[0].SlotIndex = 5; }},
        {"slot below -1", [](auto& b) { b[0].SlotIndex = -2; }},
        {"state", [](auto& b) { b[0].State = 8; }},
        {"morale", [](auto& b) { b[0].Morale = 101; }},
        {"route step", [](auto& b) { b[0].Route[0] = 999; }},
        {"route step after its end", [](auto& b) { b[0].Route[1] = 0; }},
        {"destination", [](auto& b) { b[0].DestArea = 999; }},
        {"area", [](auto& b) { b[0].AreaName.Set("Nowhere"); }},
        {"camp", [](auto& b) { b[0].CampName.Set("Nobody"); }},
        {"duplicate id", [](auto& b) { b[1].Id = b[0].Id; }},
        {"unknown carrier", [](auto& b) { b[2].CarrierId = 999; }},
        {"carried by itself", [](auto& b) { b[0].CarrierId = b[0].Id; }},
        {"carrier and cargo carry each other", [](auto& b) { b[4].CarrierId = b[2].Id; }},
        // Found by fuzzing: a carrier's arms were read before they had been checked.
        {"carrier later in the list with an arms index far outside",
         [](auto& b) {
             const auto cargo = std::find_if(b.begin(), b.end(),
                                             [](const TButaiRec& u) { return u.CarrierId != -1; });
             auto carrier = std::find_if(
                 b.begin(), b.end(), [&](const TButaiRec& u) { return u.Id == cargo->CarrierId; });
             // 1 << 30 is still a positive int, so a test for negative values alone would let it
             // through.
             carrier->ArmsIndex = 1 << 30;
             // A carrier that stands before its cargo changes places with it, so a pass from the
             // front meets the cargo while the carrier's arms index is still unchecked.
             if (carrier < cargo) std::iter_swap(carrier, cargo);
         }},
        {"more cargo than places",
         [](auto& b) {
             // The copies keep the CarrierId of block 2 but get ids 100 to 103, so a duplicate id
             // is not what has them refused. With the original they make five units on one
             // carrier, against four places.
             for (int i = 0; i < 4; ++i) {
                 TButaiRec extra = b[2];
                 extra.Id = 100 + i;
                 b.push_back(extra);
             }
         }},
    };
    for (const TCase& c : cases) {
        // Damage is done to a fresh copy, so one case cannot be refused because of what an earlier
        // case broke.
        std::vector<TButaiRec> blocks = good;
        c.damage(blocks);
        EXPECT_TRUE(CheckSavedUnits(blocks)) << c.what;
    }
}

}  // namespace
