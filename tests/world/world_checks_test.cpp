// The warnings for data that loads but plays wrongly.
#include "world/world_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fixture_world.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using WorldChecks = TLoadedWorldTest;

bool Has(const std::vector<std::string>& warnings, const std::string& text) {
    return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
}

// The whole list is compared, so a new check that also fires on the unmodified fixture fails here,
// as does one that stops reporting the carrier.
TEST_F(WorldChecks, FixtureHasOnlyItsDeliberateCarrier) {
    EXPECT_EQ(WorldWarnings(world),
              (std::vector<std::string>{
                  "arms Carrier: CarryCapacity 6 is more than the 4 places a unit has"}));
}

// Several tables are broken at once and one call must report every fault, which shows that one
// warning does not hide the next.
TEST_F(WorldChecks, NeighboursDistancesSeaAndTransport) {
    TAreaRec& blue = AreaTable[1];
    blue.NeighbourIndex[5] = 0;
    blue.NeighbourIndex[0] = 4;
    // One direction of the pair is changed, so this edit causes two warnings: the neighbour is no
    // longer at distance 1, and 3-5 disagrees with 5-3. In this table areas 1 and 3 stand at
    // indices 3 and 5.
    LandDistance[3][5] = 2;
    Area("BlueSea").Slots[0]->Rec.MaxHP = 0;
    ArmsTable[TransportArmsIndex + 1].Kind = 0;
    const std::vector<std::string> warnings = WorldWarnings(world);
    EXPECT_TRUE(Has(warnings,
                    "area 1 (BlueCity): unused NeighbourIndex[5] is 0, not -1 (an edge "
                    "to that area)"));
    EXPECT_TRUE(Has(warnings, "area 1 (BlueCity): NeighbourIndex[0] is 4 but its name is area 3"));
    EXPECT_TRUE(Has(warnings, "area 1 (BlueCity): neighbour RedCity is at land distance 2, not 1"));
    EXPECT_TRUE(Has(warnings, "land distance 3-5 is 2 one way and 1 the other"));
    EXPECT_TRUE(Has(warnings,
                    "area 2 (BlueSea): its sea installation has no structure points, so "
                    "no battle can take place there"));
    EXPECT_TRUE(Has(warnings,
                    "the row after the first transport ship (Transport) is not a "
                    "transport ship: aircraft cannot travel by sea"));
}

TEST_F(WorldChecks, UnitsAboveAnAreasCapacity) {
    // Aircraft are counted where the capacity check looks: at slot 0. The fixture's two
    // wings are based at the airfield itself.
    TArea& city = Area("BlueCity");
    // The loop walks a copy of the list, so rebasing a unit cannot disturb the iteration.
    for (TButai* unit : TButaiList(city.Slots[2]->Units)) SetBase(*unit, city.Slots[0]);
    city.Slots[2]->Rec.Capacity = 1;
    EXPECT_TRUE(Has(WorldWarnings(world),
                    "area 1 (BlueCity): 2 aircraft at slot 0 but room for 1; the surplus is "
                    "removed when the area's capacity is checked"));
    // The limit is inclusive: two aircraft against a capacity of 1 gave the warning, two against 2
    // fit.
    city.Slots[2]->Rec.Capacity = 2;
    const std::vector<std::string> fits = WorldWarnings(world);
    EXPECT_FALSE(std::any_of(fits.begin(), fits.end(),
                             [](const std::string& w) { return w.find("room for") != w.npos; }));
}

}  // namespace
