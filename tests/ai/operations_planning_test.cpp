// Computer operations planning on small worlds: a weak neighbour is attacked, a
// threatened capital is defended, a beaten stack retreats to the nearest friendly
// area, a stack strong enough fights on, and the player's routes are counted.
#include "ai/operations_planning.h"

#include <gtest/gtest.h>

#include "ai/operations_planner.h"
#include "tests/ai/ai_world.h"
#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

class OperationsTest : public ::testing::Test {
  protected:
    // The two arms differ in attack alone, 10 against 300, so the number of units and this factor
    // decide which side a test makes the stronger.
    void SetUp() override {
        blue = &w.AddCamp("Blue", 1);
        red = &w.AddCamp("Red", 2);
        w.player = &w.AddCamp("Player", 4);
        for (TCamp* c : {blue, red}) c->Rec->CampParam4 = c->Rec->CampParam5 = 100;
        tank = &w.Weapon("Tank", 8, 100, 10);
        brute = &w.Weapon("Brute", 8, 100, 300);
    }
    // A camp is passed for units that stand on another camp's ground, as in the retreat tests.
    // Without one, the units count for the camp that holds the area.
    std::vector<TButai*> Stack(TArea& area, TArmsRec& arms, int n, TCamp* camp = nullptr) {
        std::vector<TButai*> units;
        for (int i = 0; i < n; ++i) units.push_back(&w.AddUnit(area, 0, arms, camp));
        return units;
    }
    // Power and FrontCount are cleared first so that planning starts from zero in each camp.
    // CampObjects can hold null entries, which must be passed over.
    void Plan() {
        for (TCamp* c : w.World.CampObjects) {
            if (c == nullptr) continue;
            c->Power = 0;
            c->FrontCount = 0;
        }
        PlanOperations(w.Context());
    }
    TAiWorld w;
    TCamp *blue, *red;
    TArmsRec *tank, *brute;
};

// Counted in tanks, three stand against one. Sending two leaves one, which equals the neighbour;
// sending the third would leave none, so it stays.
TEST_F(OperationsTest, AWeakNeighbourIsAttacked) {
    TArea& home = w.AddArea("Home", *blue);
    TArea& weak = w.AddArea("Weak", *red);
    w.LinkBoth(home, weak);
    const auto attackers = Stack(home, *tank, 3);
    w.AddUnit(weak, 0, *tank);
    Plan();
    // The surplus (the whole garrison: the threat is the weak target) shrinks by
    // each unit sent; the third would leave less than the neighbour's strength.
    for (const TButai* u : {attackers[0], attackers[1]}) {
        EXPECT_EQ(u->DestArea, weak.Index);
        EXPECT_EQ(u->State, kStateOrdered);
    }
    EXPECT_EQ(attackers[2]->DestArea, -1);
}

// The numbers are equal at three each, but the attack values add up to 30 against 900, so no unit
// may leave.
TEST_F(OperationsTest, AStrongerNeighbourIsNotAttacked) {
    TArea& home = w.AddArea("Home", *blue);
    TArea& strong = w.AddArea("Strong", *red);
    w.LinkBoth(home, strong);
    const auto stayers = Stack(home, *tank, 3);
    Stack(strong, *brute, 3);
    Plan();
    for (const TButai* u : stayers) EXPECT_EQ(u->DestArea, -1);
}

TEST_F(OperationsTest, AThreatenedCapitalIsDefended) {
    TArea& capital = w.AddArea("Cap", *blue);
    TArea& back = w.AddArea("Back", *blue);
    TArea& enemy = w.AddArea("Enemy", *red);
    // The capital is found by name, so this text must match the name given to the area above.
    blue->Rec->CapitalName.Set("Cap");
    // The areas form a line: Back, Cap, Enemy. The reserve has no link to the enemy, so an order
    // it receives can be explained by the defence of the capital.
    w.LinkBoth(back, capital);
    w.LinkBoth(capital, enemy);
    w.AddUnit(capital, 0, *tank);
    const auto reserve = Stack(back, *tank, 2);
    Stack(enemy, *brute, 2);
    Plan();
    // Half the reserve's strength goes: the first (weakest) unit.
    EXPECT_EQ(reserve[0]->DestArea, capital.Index);
    EXPECT_EQ(reserve[1]->DestArea, -1);
}

// Near is one step from the lost area and Far is two, reached through Near. Two tanks with attack
// 10 face two units with 300, so the stack must leave and take the closer one.
TEST_F(OperationsTest, ABeatenStackRetreatsToTheNearestFriendlyArea) {
    TArea& lost = w.AddArea("Lost", *red);
    TArea& near = w.AddArea("Near", *blue);
    TArea& far = w.AddArea("Far", *blue);
    w.LinkBoth(far, near);
    w.LinkBoth(near, lost);
    const auto beaten = Stack(lost, *tank, 2, blue);
    Stack(lost, *brute, 2);
    Plan();
    for (const TButai* u : beaten) EXPECT_EQ(u->DestArea, near.Index);
}

// Near is open for a retreat, so staying is a choice. Fighting on shows as an order to the area
// where the stack already stands, not as a DestArea of -1.
TEST_F(OperationsTest, AStackStrongerThanTheGarrisonFightsOn) {
    TArea& taken = w.AddArea("Taken", *red);
    TArea& near = w.AddArea("Near", *blue);
    w.LinkBoth(near, taken);
    const auto stack = Stack(taken, *brute, 2, blue);
    w.AddUnit(taken, 0, *tank);
    Plan();
    for (const TButai* u : stack) EXPECT_EQ(u->DestArea, taken.Index);
}

// A land force crossing the sea as a troop transport steps ashore when it is next
// to its goal: the sea lanes alone (the sea zone's entries up to SeaNeighbourLast)
// would only send it on to the next sea zone.
TEST_F(OperationsTest, ALandForceAtSeaStepsAshoreTowardsItsGoal) {
    TCamp& neutral = *w.World.CampObjects[1];
    TArea& home = w.AddArea("Home", *blue);
    TArea& enemy = w.AddArea("Enemy", *red);
    TArea& strait = w.AddArea("Strait", neutral, "海");
    TArea& open_sea = w.AddArea("Open", neutral, "海");
    w.SetInst(home, 1, "Port", 2, 10);
    w.LinkBoth(home, enemy);
    w.Link(home, strait);  // the last entry: the port's sea zone
    w.LinkBoth(strait, open_sea);
    w.Link(strait, home);
    strait.Rec->SeaNeighbourLast = 0;
    open_sea.Rec->SeaNeighbourLast = 0;
    w.AddArms("Transport", kCategorySea, kKindTransportShip, 1);
    w.AddUnit(enemy, 0, *tank);  // home is threatened: the goal of redeployment
    TButai& redeployed = w.AddUnit(strait, 0, *tank, blue);
    TButai& sent = w.AddUnit(strait, 0, *tank, blue);
    for (TButai* u : {&redeployed, &sent}) ASSERT_TRUE(ConvertToTroopTransport(*u));
    sent.UnitRef3 = home.Index;
    Plan();
    EXPECT_EQ(redeployed.DestArea, home.Index);
    EXPECT_EQ(sent.DestArea, home.Index);
}

// The areas are not linked, so the count comes from the route stored in the unit. The hostile step
// adds 1 and the friendly one nothing. A tank counts among the surface routes, so the air counter
// stays 0.
TEST_F(OperationsTest, ThePlayersRoutesThroughHostileAreasAreCounted) {
    TArea& home = w.AddArea("Home", *w.player);
    TArea& hostile = w.AddArea("Hostile", *red);
    TArea& friendly = w.AddArea("Friendly", *w.player);
    TButai& unit = w.AddUnit(home, 0, *tank);
    unit.DestArea = friendly.Index;
    unit.Route[0] = hostile.Index;
    unit.Route[1] = friendly.Index;
    Plan();
    EXPECT_EQ(ScriptVars[kVarSurfaceRouteCount + hostile.Index], 1);
    EXPECT_EQ(ScriptVars[kVarSurfaceRouteCount + friendly.Index], 0);
    EXPECT_EQ(ScriptVars[kVarAirRouteCount + hostile.Index], 0);
}

TEST_F(OperationsTest, AirRouteCountersOfHighAreasKeepClearOfTheSurfaceCounters) {
    TArea& home = w.AddArea("Home", *w.player);
    // Home has index 0 and the fillers take 1 to 159, which puts the hostile area at 160.
    for (int i = 1; i < 160; ++i) w.AddArea("Filler" + std::to_string(i), *w.player);
    TArea& hostile = w.AddArea("Hostile", *red);  // index 160
    ASSERT_EQ(hostile.Index, 160);
    TButai& plane = w.AddUnit(home, 0, w.Weapon("Plane", 0));
    plane.DestArea = hostile.Index;
    plane.Route[0] = hostile.Index;
    Plan();
    // Area 160 is found at offset 10 of the high block, so that block starts at area 150. Offset
    // 10 of the surface counters belongs to area 10, one of the player's own fillers, and must
    // stay 0.
    EXPECT_EQ(ScriptVars[kVarAirRouteCountHigh + 10], 1);
    EXPECT_EQ(ScriptVars[kVarSurfaceRouteCount + 10], 0);  // #600 + 160
}

}  // namespace
