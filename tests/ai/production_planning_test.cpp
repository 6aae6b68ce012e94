// Computer production planning: the force mix, requests and fallbacks of the
// production choice, how many units an order creates, the training rule, free
// construction for camps hostile to the player, and the counts of the danger
// evaluation.
#include "ai/production_planning.h"

#include <gtest/gtest.h>

#include <map>

#include "ai/area_evaluation.h"
#include "ai/product_index.h"
#include "ai/production_choice.h"
#include "media/sjis.h"
#include "tests/ai/ai_world.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

class ProductionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        blue = &w.AddCamp("Blue", 1);
        red = &w.AddCamp("Red", 2);
        w.player = red;
        home = &w.AddArea("Home", *blue);
        front = &w.AddArea("Front", *red);
        w.LinkBoth(*home, *front);
        TInst& city = *home->Slots[0];
        city.Rec.InstClass = 1;
        city.Rec.Capacity = 20;
        tank = &w.Weapon("Tank", 8);
        gun = &w.Weapon("Gun", 11);
        rifle = &w.Weapon("Rifle", 15);
        for (TArmsRec* arms : {tank, gun, rifle}) w.Offer(*blue, *arms);
        blue->Rec->Funds = blue->Rec->Materials = 100000;
        for (auto& r : blue->Rec->Requests) r = TCampRequest{-1, -1};
        brute = &w.Weapon("Brute", 8, 100, 1000);
    }
    int UnitsOf(const TCamp& camp, int state) const {
        int n = 0;
        for (const TButai* u : w.World.AllButai) n += (u->Camp == &camp && u->State == state);
        return n;
    }
    TAiWorld w;
    TCamp *blue, *red;
    TArea *home, *front;
    TArmsRec *tank, *gun, *rifle, *brute;
};

TEST_F(ProductionTest, ChoiceFollowsTheDeficitsOfTheForceMix) {
    for (int i = 0; i < 6; ++i) w.AddUnit(*home, 0, *tank);
    TPlanningContext ctx = w.Context();
    TProductIndex products(ctx);
    std::map<int, int> chosen;
    for (int i = 0; i < 1500; ++i) ++chosen[ChooseProductionArms(ctx, products, *blue, 1)];
    // Six tanks cover kind 8 (deficit 0); guns (weight 6) and rifles (weight 4) share
    // the draws by their deficits 9 and 6.
    EXPECT_EQ(chosen[tank->Index], 0);
    ASSERT_GT(chosen[rifle->Index], 0);
    const double ratio = static_cast<double>(chosen[gun->Index]) / chosen[rifle->Index];
    EXPECT_GT(ratio, 1.2);
    EXPECT_LT(ratio, 1.9);
}

TEST_F(ProductionTest, RequestsOverrideAndFallbacksApplyWhenNothingIsLacking) {
    TPlanningContext ctx = w.Context();
    {
        TProductIndex products(ctx);
        blue->Rec->Requests[0] = TCampRequest{15, 0};
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(ChooseProductionArms(ctx, products, *blue, 1), rifle->Index);
    }
    blue->Rec->Requests[0] = TCampRequest{-1, -1};
    // Only air kinds lack anything, and the area builds no aircraft: every deficit is
    // 0, so the land fallback (kind 8) picks the strongest tank, and a ship-only
    // area falls back to kind 20, of which the camp offers nothing.
    for (auto& name : blue->Rec->ProductNames) name.Set("");
    w.Offer(*blue, *tank);
    w.Offer(*blue, *brute);
    for (int i = 0; i < 30; ++i) w.AddUnit(*home, 0, *tank);
    TProductIndex products(ctx);
    EXPECT_EQ(ChooseProductionArms(ctx, products, *blue, 1), brute->Index);
    EXPECT_EQ(ChooseProductionArms(ctx, products, *blue, 2), -1);
}

TEST_F(ProductionTest, AThreatenedFrontProducesUnitsOfTheMixAndPaysForThem) {
    for (int i = 0; i < 3; ++i) w.AddUnit(*front, 0, *brute);
    PlanProduction(w.Context());
    EXPECT_EQ(UnitsOf(*blue, kStateProducing), 5);  // five attempts, one unit each
    for (const TButai* u : w.World.AllButai) {
        if (u->Camp != blue) continue;
        EXPECT_TRUE(u->Arms->Kind == 8 || u->Arms->Kind == 11 || u->Arms->Kind == 15);
    }
    EXPECT_EQ(blue->Rec->Funds, 100000 - 5 * 100);
    EXPECT_EQ(home->HostileNeighbours, 1);
    EXPECT_EQ(blue->FrontCount, 1);
    EXPECT_GT(home->Threat, 0);
    EXPECT_EQ(home->ThreatArea, front->Index);
}

TEST_F(ProductionTest, FrontsAreCountedAfreshEveryTurn) {
    PlanProduction(w.Context());
    PlanProduction(w.Context());
    EXPECT_EQ(home->HostileNeighbours, 1);
    EXPECT_EQ(blue->FrontCount, 1);
}

TEST_F(ProductionTest, UnitsPerOrderFollowTheAreaParameterAndTheDifficulty) {
    struct Case {
        int param, hard, units;
    } cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}, {2, 0, 3}, {2, 1, 4}, {1000000, 0, 21}};
    for (const Case& c : cases) {
        TAiWorld fresh;
        TCamp& b = fresh.AddCamp("Blue", 1);
        TCamp& r = fresh.AddCamp("Red", 2);
        fresh.player = &r;
        TArea& h = fresh.AddArea("Home", b);
        TArea& f = fresh.AddArea("Front", r);
        fresh.LinkBoth(h, f);
        h.Slots[0]->Rec.InstClass = 1;
        h.Slots[0]->Rec.Capacity = 2;  // one order at a time
        h.Rec->AreaParam380 = c.param;
        TArmsRec& t = fresh.Weapon("Tank", 8);
        fresh.Offer(b, t);
        fresh.AddUnit(f, 0, fresh.Weapon("Brute", 8, 100, 1000));
        b.Rec->Funds = b.Rec->Materials = 100000;
        for (auto& q : b.Rec->Requests) q = TCampRequest{-1, -1};
        ScriptVars[kVarHardMode] = c.hard;
        PlanProduction(fresh.Context());
        int made = 0;
        for (const TButai* u : fresh.World.AllButai) made += u->Camp == &b;
        EXPECT_EQ(made, c.units) << "param " << c.param << " hard " << c.hard;
    }
}

TEST_F(ProductionTest, ACampWithManyCheapUnitsTrainsOneInsteadOfBuyingMore) {
    // Ten tanks leave no deficit, so the land fallback picks the tank again.
    for (auto& name : blue->Rec->ProductNames) name.Set("");
    w.Offer(*blue, *tank);
    for (int i = 0; i < 10; ++i) w.AddUnit(*home, 0, *tank);
    for (int i = 0; i < 6; ++i) w.AddUnit(*front, 0, *brute);
    ScriptVars[kVarCampAreaCount + blue->Index] = 4;
    const size_t before = w.World.AllButai.size();
    PlanProduction(w.Context());
    EXPECT_EQ(w.World.AllButai.size(), before);
    int experience = 0;
    for (const TButai* u : w.World.AllButai) experience += u->AttackExp + u->DefenseExp;
    EXPECT_GT(experience, 0);
    EXPECT_EQ(blue->Rec->Funds, 100000);
}

TEST_F(ProductionTest, TrainingWithAnEmptyGarrisonGivesTheOrderUp) {
    for (auto& name : blue->Rec->ProductNames) name.Set("");
    w.Offer(*blue, *tank);
    TArea& far = w.AddArea("Far", *blue);
    for (int i = 0; i < 10; ++i) w.AddUnit(far, 0, *tank);
    w.AddUnit(*front, 0, *brute);
    const size_t before = w.World.AllButai.size();
    PlanProduction(w.Context());
    EXPECT_EQ(w.World.AllButai.size(), before);
}

class ConstructionTest : public ::testing::Test {
  protected:
    // After the world is made: it starts from empty tables.
    void Types() {
        // Row 1 is the demolition, which completes at once: the barracks come after it.
        InstTypeCount = 3;
        InstTypeTable[0].TypeName.Set(Utf8ToSjis("空き地"));
        InstTypeTable[0].UpgradeTo[0].Set("Barracks");
        InstTypeTable[1].TypeName.Set("Demolish");
        InstTypeTable[2].TypeName.Set("Barracks");
        InstTypeTable[2].BuildCost1 = InstTypeTable[2].BuildCost2 = 500;
        InstTypeTable[2].BuildTurns = 3;
        NoteWorldNamesChanged();
    }
    TArea& Lots(TAiWorld& w, TCamp& owner) {
        Types();
        TArea& area = w.AddArea("Lots", owner);
        for (int slot : {1, 2}) {
            TInst& lot = w.SetInst(area, slot, "空き地");
            lot.Rec.UpgradeTo[0].Set("Barracks");
        }
        owner.Rec->Funds = owner.Rec->Materials = 600;
        for (auto& q : owner.Rec->Requests) q = TCampRequest{-1, -1};
        return area;
    }
};

TEST_F(ConstructionTest, CampsHostileToThePlayerBuildForFreeOthersPay) {
    struct Case {
        int alliance, peace;  // of the building camp; the player is in alliance 2
        int funds_after;
    } cases[] = {{1, 0, 600}, {1, 4, 100}, {2, 0, 100}};
    for (const Case& c : cases) {
        TAiWorld w;
        TCamp& builder = w.AddCamp("Builder", c.alliance, c.peace);
        TCamp& player = w.AddCamp("Player", 2, c.peace);
        w.player = &player;
        TArea& area = Lots(w, builder);
        PlanProduction(w.Context());
        EXPECT_EQ(area.Slots[1]->Rec.BuildTarget, 2) << c.alliance << "/" << c.peace;
        EXPECT_EQ(area.Slots[1]->Rec.BuildLeft, 3);
        EXPECT_EQ(builder.Rec->Funds, c.funds_after) << c.alliance << "/" << c.peace;
    }
}

}  // namespace
