// The list orders, with equal keys kept in list order.
#include "world/sort_orders.h"

#include <gtest/gtest.h>

#include "media/random.h"
#include "tests/support/fixture_world.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using SortOrders = TLoadedWorldTest;

// Comparing names instead of pointers makes a failed order print as a readable list.
std::vector<std::string> Names(const TButaiList& units) {
    std::vector<std::string> names;
    for (const TButai* unit : units) names.push_back(unit->Name.Str());
    return names;
}

TEST_F(SortOrders, UnitOrders) {
    // As loaded: 1st Rifles, 1st Tanks, 1st Wing, 2nd Wing, 1st Fleet, Red Guard,
    // Red Raiders, Isle Watch.
    struct TCase {
        TUnitOrder order;
        std::vector<std::string> expected;
    };
    const TCase cases[] = {
        {TUnitOrder::CampIndex,
         {"Isle Watch", "1st Rifles", "1st Tanks", "1st Wing", "2nd Wing", "1st Fleet", "Red Guard",
          "Red Raiders"}},
        {TUnitOrder::StrengthDescending,
         {"1st Fleet", "2nd Wing", "1st Rifles", "1st Tanks", "Red Guard", "Isle Watch", "1st Wing",
          "Red Raiders"}},
        {TUnitOrder::StrengthAscending,
         {"Red Raiders", "1st Wing", "1st Rifles", "1st Tanks", "Red Guard", "Isle Watch",
          "2nd Wing", "1st Fleet"}},
        {TUnitOrder::State,
         {"1st Rifles", "1st Wing", "2nd Wing", "1st Fleet", "Red Guard", "Red Raiders",
          "Isle Watch", "1st Tanks"}},
        {TUnitOrder::ArmsName,
         {"1st Fleet", "1st Wing", "2nd Wing", "Red Guard", "1st Rifles", "Isle Watch", "1st Tanks",
          "Red Raiders"}},
        {TUnitOrder::AreaIndex,
         {"1st Rifles", "1st Tanks", "1st Wing", "2nd Wing", "1st Fleet", "Red Raiders",
          "Red Guard", "Isle Watch"}},
    };
    for (const TCase& c : cases) {
        // Every case sorts a fresh copy, so ties fall back to the loaded order and not to the
        // order the previous case left. The four units 1st Rifles, 1st Tanks, Red Guard and Isle
        // Watch show this: they stand in that same sequence under both strength orders, so
        // ascending is not simply descending reversed.
        TButaiList units = world.AllButai;
        SortUnits(units, c.order);
        EXPECT_EQ(Names(units), c.expected) << static_cast<int>(c.order);
    }
}

TEST_F(SortOrders, ArmsOrders) {
    TArmsList arms;
    for (int i = 0; i < ArmsCount; ++i) arms.push_back(&ArmsTable[i]);
    SortArms(arms, TArmsOrder::MaxStrength);  // sea arms count as 1
    EXPECT_EQ(arms.front()->Name.View(), "Fighter");
    // The order runs downwards: the destroyer has a full strength of 100, but counted as 1 it
    // falls to the end.
    EXPECT_EQ(arms.back()->Name.View(), "Destroyer");
    // The same list is sorted again and again, so this step also puts it back into table order
    // before the price check.
    SortArms(arms, TArmsOrder::Index);
    EXPECT_EQ(arms.front()->Index, 0);
    SortArms(arms, TArmsOrder::Price1);
    EXPECT_EQ(arms.front()->Name.View(), "Rifles");
    EXPECT_EQ(arms.back()->Name.View(), "Carrier");
    SortArms(arms, TArmsOrder::Range);
    // Ties here keep the order of the price sort just above, not the table order. Moving or
    // dropping an earlier sort can change which range-3 row comes first.
    EXPECT_EQ(arms.front()->Name.View(), "Fighter");  // first of the range-3 rows
}

TEST_F(SortOrders, AreasByWorth) {
    // Just the first AreaCount entries are taken, since the container may hold more objects than
    // there are loaded areas.
    std::vector<TArea*> areas(world.AreaObjects.begin(), world.AreaObjects.begin() + AreaCount);
    SortAreasByWorth(areas);
    EXPECT_EQ(areas.front()->Rec->Name.View(), "BlueCity");  // ports, airfield, works
}

TEST_F(SortOrders, TrainUnitRaisesOneExperience) {
    TButai& tank = Unit("Red Guard");  // attacks 5+55+10+20+0 = 90, defence 35
    // A fixed seed makes the run repeatable. The two limits add up to 18 + 7 = 25 points, so 200
    // calls leave ample room for calls that raise nothing, and the exact values show that neither
    // experience runs past its limit.
    SetRandomSeed(0);
    for (int i = 0; i < 200; ++i) TrainUnit(tank);
    EXPECT_EQ(tank.AttackExp, 18);  // stops at 90 div 5
    EXPECT_EQ(tank.DefenseExp, 7);  // stops at 35 div 5
}

TEST_F(SortOrders, PortSeaZone) {
    EXPECT_EQ(PortSeaZone(Area("BlueCity")), &Area("BlueSea"));
    EXPECT_EQ(PortSeaZone(Area("RedCity")), nullptr);  // its last neighbour is land
    EXPECT_EQ(PortSeaZone(Area("Void")), nullptr);     // no neighbours
}

}  // namespace
