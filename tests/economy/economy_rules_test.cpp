// The rules behind the dialogs and tools on the fixture world: what is offered, what
// each action costs and changes, and when each tool of the strategy screen is offered.
#include "economy/economy_rules.h"

#include <gtest/gtest.h>

#include "economy/evolution_chart.h"
#include "tests/economy/economy_fixture.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using EconomyRules = EconomyTest;

// Tank follows Rifles. The first case meets every condition, and each of the other five breaks
// exactly one of them: the predecessor's state must be 1, the developer the player's camp, and the
// tank's own state 0.
TEST_F(EconomyRules, DevelopmentIsOfferedOnlyOnceThePredecessorIsDeveloped) {
    TArmsRec& rifles = Arms("Rifles");
    TArmsRec& tank = Arms("Tank");
    const struct {
        int predecessorState;
        const char* developer;
        int tankState;
        bool offered;
    } cases[] = {
        {1, "Blue", 0, true}, {2, "Blue", 0, false}, {0, "Blue", 0, false},
        {1, "Red", 0, false}, {1, "Blue", 1, false}, {1, "Blue", 2, false},
    };
    for (const auto& c : cases) {
        rifles.DevState = c.predecessorState;
        tank.DeveloperName.Set(c.developer);
        tank.DevState = c.tankState;
        const std::vector<int> list = DevelopmentCandidates(*PlayerCamp);
        const bool offered = std::find(list.begin(), list.end(), tank.Index) != list.end();
        EXPECT_EQ(offered, c.offered)
            << c.predecessorState << " " << c.developer << " " << c.tankState;
    }
    // The offered case is set up again so that the cost of -1 is the sole reason for a refusal.
    // The empty list also shows that the camp has no other candidate in this world.
    rifles.DevState = 1;
    tank.DeveloperName.Set("Blue");
    tank.DevState = 0;
    tank.DevCost = -1;  // never developed
    EXPECT_TRUE(DevelopmentCandidates(*PlayerCamp).empty());
}

TEST_F(EconomyRules, ConstructionTargetsLeaveOutTypesReservedToAnotherCamp) {
    TInst& factory = Slot("BlueCity", 3);
    const int big = FindInstType("BigFactory");
    // Pins the starting point to a single target, so the empty list below can come only from the
    // reservation.
    ASSERT_EQ(ConstructionTargets(factory, *PlayerCamp), std::vector<int>{big});
    // The field holds a camp's index. Another camp's index removes the type, while the player's
    // own index keeps it.
    InstTypeTable[static_cast<size_t>(big)].InstParam16 = Camp("Red").Index;
    EXPECT_TRUE(ConstructionTargets(factory, *PlayerCamp).empty());
    InstTypeTable[static_cast<size_t>(big)].InstParam16 = PlayerCamp->Index;
    EXPECT_EQ(ConstructionTargets(factory, *PlayerCamp), std::vector<int>{big});
}

TEST_F(EconomyRules, AClassEightTypeWaitsForOneOfTheArmsThatOpenIt) {
    TInst& factory = Slot("BlueCity", 3);
    const int big = FindInstType("BigFactory");
    InstTypeTable[static_cast<size_t>(big)].InstClass = 8;
    const int32_t count = ArmsCount;
    // The count is a global that bounds the rows looked at, so it is raised to take in row 63 and
    // put back at the end for the tests that follow.
    ArmsCount = 64;  // rows 51, 52, 53, 62 and 63 exist, none developed
    EXPECT_TRUE(ConstructionTargets(factory, *PlayerCamp).empty());
    // State 2 is enough to open the type here, although a predecessor in state 2 does not open a
    // development.
    ArmsTable[62].DevState = 2;
    EXPECT_EQ(ConstructionTargets(factory, *PlayerCamp), std::vector<int>{big});
    ArmsTable[62].DevState = 0;
    ArmsCount = count;
}

TEST_F(EconomyRules, AModificationCheaperThanHalfTheOldPriceCostsNothing) {
    // Both records are copies, so the prices and states set below leave the world's arms table as
    // it was.
    TArmsRec from = Arms("Tank");
    TArmsRec to = Arms("Tank");
    from.Price1 = 400;
    from.Price2 = 301;
    to.Price1 = 500;  // (500 - 200) / 2
    to.Price2 = 100;  // (100 - 150) / 2 is below 0
    // Each cost is half of what the new price exceeds half the old one by, and not less than zero.
    // Funds: 400 / 2 = 200 and (500 - 200) / 2 = 150. Materials: 301 / 2 = 150 and (100 - 150) / 2
    // = -25, which becomes 0.
    const TCosts costs = ModificationCosts(from, to);
    EXPECT_EQ(costs.Funds, 150);
    EXPECT_EQ(costs.Materials, 0);
    // One unit at 150 fits into 299, but two need 300 and miss by 1, so the number of units has to
    // enter the check.
    Stocks().Funds = 299;
    to.DevState = 1;
    EXPECT_TRUE(IsModificationOfferable(Stocks(), from, to, 1));
    EXPECT_FALSE(IsModificationOfferable(Stocks(), from, to, 2));  // 300 for two units
    to.DevState = 2;
    EXPECT_FALSE(IsModificationOfferable(Stocks(), from, to, 1));
}

TEST_F(EconomyRules, DemolitionRefundsHalfTheMaterialsAndClearsTheSlotInTheInfoPhase) {
    TInst& factory = Slot("BlueCity", 3);
    // An odd cost shows the rounding: 601 / 2 gives a refund of 300.
    factory.Rec.BuildCost2 = 601;
    const int32_t materials = Stocks().Materials;
    Demolish(*PlayerCamp, factory);
    EXPECT_EQ(Stocks().Materials, materials + 300);  // the vacant type costs nothing to build
    // Demolition runs as a construction toward type row 0. The refund is paid at once, but the
    // slot keeps its old type until the phase has run.
    EXPECT_EQ(factory.Rec.BuildTarget, 0);
    EXPECT_GT(factory.Rec.BuildLeft, 0);
    RunPhase();
    EXPECT_EQ(factory.Rec.TypeName.View(), InstTypeTable[0].TypeName.View());
}

TEST_F(EconomyRules, ScrappingRefundsHalfTheMaterialsOfWhatIsLeft) {
    TButai& rifles = Unit("1st Rifles");
    // These two values fix the sum below. The divisor 20 is twice the full strength of 10, so 50 ×
    // 5 / 20 = 12.5 is cut to 12.
    ASSERT_EQ(rifles.MaxStrength, 10);
    ASSERT_EQ(rifles.Arms->Price2, 50);
    rifles.Strength = 5;
    const int32_t materials = Stocks().Materials;
    const size_t units = world.AllButai.size();
    Scrap(*PlayerCamp, &rifles);
    EXPECT_EQ(Stocks().Materials, materials + 12);  // 50 × 5 div 20
    EXPECT_EQ(world.AllButai.size(), units - 1);
}

TEST_F(EconomyRules, EachToolIsOfferedOnItsConditions) {
    TInst& factory = Slot("BlueCity", 3);
    TInst& city = Slot("BlueCity", 0);
    EXPECT_TRUE(OffersBuild(factory));
    EXPECT_TRUE(OffersProduce(factory));
    EXPECT_FALSE(OffersDevelop(factory));  // no research
    EXPECT_TRUE(OffersDemolish(factory));
    EXPECT_FALSE(OffersDemolish(city));  // the capital's city (value-1 bit)
    EXPECT_FALSE(OffersBuild(city));     // nothing to become
    // This one change turns the refusal of development seen on the factory into an offer, and
    // later steps build on it.
    city.Rec.InstParam1 = 2;             // a research institute
    EXPECT_TRUE(OffersDevelop(city));
    // The activity is a base code plus a number, so a value above the base must count as
    // developing too.
    city.Rec.Activity = kActivityDeveloping + 1;
    EXPECT_FALSE(OffersDevelop(city));  // already developing

    factory.Rec.BuildLeft = 1;  // being built: no tool
    EXPECT_FALSE(OffersBuild(factory) || OffersProduce(factory) || OffersDemolish(factory));
    // Cleared first, so that the missing hit points alone cause the next refusals.
    factory.Rec.BuildLeft = 0;
    factory.Rec.HP = 0;  // destroyed
    EXPECT_FALSE(OffersBuild(factory) || OffersProduce(factory) || OffersDemolish(factory));

    TArea& blue = Area("BlueCity");
    EXPECT_TRUE(EconomyToolsOpen(blue, *PlayerCamp, true));
    EXPECT_FALSE(EconomyToolsOpen(blue, *PlayerCamp, false));
    EXPECT_FALSE(EconomyToolsOpen(Area("RedCity"), *PlayerCamp, true));

    TButai& rifles = Unit("1st Rifles");
    TButai& tanks = Unit("1st Tanks");
    // The second argument is the whole selection: it may hold several units only if they share
    // their arms, since a modification starts from one type.
    EXPECT_TRUE(OffersModify(rifles, {&rifles}, *PlayerCamp));
    EXPECT_FALSE(OffersModify(rifles, {&rifles, &tanks}, *PlayerCamp));  // two arms
    EXPECT_FALSE(OffersModify(tanks, {&tanks}, *PlayerCamp));            // no upgrade
    EXPECT_TRUE(OffersScrap(rifles, *PlayerCamp));
    // A unit already being modified can be neither modified again nor scrapped.
    rifles.State = kStateModifying;
    EXPECT_FALSE(OffersModify(rifles, {&rifles}, *PlayerCamp));
    EXPECT_FALSE(OffersScrap(rifles, *PlayerCamp));
    EXPECT_FALSE(OffersScrap(Unit("Red Guard"), *PlayerCamp));
}

TEST_F(EconomyRules, TheEvolutionChartShowsSuccessorsTargetsAndPredecessor) {
    // This gives Rifles a second follower, which is no upgrade of it and so belongs among the
    // successors.
    Arms("Fighter").Predecessor.Set("Rifles");
    const TEvolutionChart rifles = EvolutionChartOf(FindArms("Rifles"));
    // Tank follows Rifles too, but as its upgrade it is shown among the targets only.
    EXPECT_EQ(rifles.Successors, std::vector<int>{FindArms("Fighter")});
    EXPECT_EQ(rifles.Targets[0], FindArms("Tank"));
    // An unused target place holds -1, the same value that stands for a missing predecessor.
    EXPECT_EQ(rifles.Targets[1], -1);
    EXPECT_EQ(rifles.Predecessor, -1);
    EXPECT_EQ(EvolutionChartOf(FindArms("Tank")).Predecessor, FindArms("Rifles"));
}

}  // namespace
