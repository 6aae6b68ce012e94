// The planning search: the heap-ordered search agrees with the plain scan on random
// graphs, the costs a camp sees (hostile and non-belligerent ground), steps the
// data gives no value, the tables it leaves alone, and the next steps of units.
#include "ai/plan_map.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "tests/ai/ai_world.h"
#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

TEST(PlanSearch, HeapAgreesWithTheScanOnRandomGraphs) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        const int areas = 2 + static_cast<int>(rng() % 199);
        TPlanEdges edges{};
        for (int i = 0; i < areas; ++i) {
            const int pairs = static_cast<int>(rng() % (kNeighbourCount + 1));
            for (int k = 0; k < pairs; ++k) {
                const uint32_t pick = rng() % 10;
                // Costs as the planning makes them: small steps, the hostile and
                // non-belligerent surcharges, zero steps, impassable pairs and huge
                // data values that would overflow 32-bit sums.
                const int32_t cost = pick == 0   ? kNoPlanCost
                                     : pick == 1 ? 0
                                     : pick == 2 ? 9999 + static_cast<int32_t>(rng() % 50)
                                     : pick == 3 ? 2000000000
                                                 : 1 + static_cast<int32_t>(rng() % 20);
                edges[i][k] = TPlanEdge{static_cast<int32_t>(rng() % areas), cost};
            }
        }
        const int start = static_cast<int>(rng() % areas);
        TPlanCosts heap{}, scan{};
        SearchPlanCosts(edges, areas, start, heap);
        SearchPlanCostsByScan(edges, areas, start, scan);
        ASSERT_EQ(heap, scan) << "round " << round;
    }
}

class PlanMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        blue = &w.AddCamp("Blue", 1);
        red = &w.AddCamp("Red", 2);
        peace = &w.AddCamp("Peace2", 1, 16);
        blue->Rec->PeaceMask = 16;
        // home - mid (red) - far ; home - side (non-belligerent) - far ; island
        // reached only by a step without a value.
        home = &w.AddArea("Home", *blue);
        mid = &w.AddArea("Mid", *red);
        far = &w.AddArea("Far", *blue);
        side = &w.AddArea("Side", *peace);
        lone = &w.AddArea("Lone", *blue);
        w.LinkBoth(*home, *mid, 2);
        w.LinkBoth(*mid, *far, 3);
        w.LinkBoth(*home, *side, 1);
        w.LinkBoth(*side, *far, 1);
        w.LinkBoth(*far, *lone, -1);
    }
    TAiWorld w;
    TCamp *blue, *red, *peace;
    TArea *home, *mid, *far, *side, *lone;
};

TEST_F(PlanMapTest, CostsAsTheCampSeesThemAndItsOwnTablesOnly) {
    TPlanningContext ctx = w.Context();
    TPlanSearch search(ctx);
    home->RouteNext.fill(-7);
    home->RouteValid = 1;
    search.PlanMap(*blue, *home);
    // Direct neighbours cost 1; beyond: hostile Mid costs 11 from home, then 3 to
    // Far; through the non-belligerent Side it would be 9999 + 1 + 9999.
    EXPECT_EQ(home->PlanCost[home->Index], 0);
    EXPECT_EQ(home->PlanCost[mid->Index], 1);
    EXPECT_EQ(home->PlanCost[side->Index], 1);
    EXPECT_EQ(home->PlanCost[far->Index], 11 + 3);
    EXPECT_EQ(home->PlanCost[lone->Index], kNoPlanCost);
    EXPECT_EQ(search.CurrentPlan, home->PlanCost);
    // The move orders' route cache is not touched.
    for (int32_t next : home->RouteNext) EXPECT_EQ(next, -7);
    EXPECT_EQ(home->RouteValid, 1);
    EXPECT_EQ(home->PlanValid, 1);
}

TEST_F(PlanMapTest, AlliedCampsReuseTheTurnsTableOthersRecompute) {
    TPlanningContext ctx = w.Context();
    TPlanSearch search(ctx);
    search.PlanMap(*blue, *home);
    home->PlanCost[far->Index] = 77;  // a stale value shows whether it was recomputed
    search.PlanMap(*blue, *home);
    EXPECT_EQ(home->PlanCost[far->Index], 77);
    blue->Rec->AllianceMask = 0;
    search.PlanMap(*blue, *home);
    EXPECT_EQ(home->PlanCost[far->Index], 14);
}

// One search keeps each camp's graph from one area to the next; every table must be
// the one a search of its own would give, whatever was searched before.
TEST_F(PlanMapTest, ASearchOfManyAreasGivesWhatOneSearchEachGives) {
    TPlanningContext ctx = w.Context();
    TPlanSearch shared(ctx);
    const std::vector<std::pair<TCamp*, TArea*>> order = {
        {blue, home}, {red, mid},  {blue, far}, {blue, side}, {peace, side},
        {red, home},  {blue, mid}, {red, far},  {blue, home},
    };
    for (auto [camp, area] : order) {
        area->PlanValid = 0;
        shared.PlanMap(*camp, *area);
        const TPlanCosts kept = area->PlanCost;
        area->PlanValid = 0;
        TPlanSearch own(ctx);
        own.PlanMap(*camp, *area);
        EXPECT_EQ(kept, area->PlanCost)
            << camp->Rec->Name.Str() << " from " << area->Rec->Name.Str();
        EXPECT_EQ(shared.CurrentPlan, own.CurrentPlan);
    }
}

TEST_F(PlanMapTest, NextStepFollowsTheTargetsCostsAndFindsNoneWithoutAWay) {
    TPlanningContext ctx = w.Context();
    TPlanSearch search(ctx);
    search.PlanMap(*blue, *far);
    TArea* step = search.NextStepTowards(*blue, *home, *far, kCategoryLand, 1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step, mid);  // Mid and Side are both direct neighbours of Far (cost 1): first wins
    EXPECT_EQ(search.NextStepTowards(*blue, *far, *far, kCategoryLand, 1), far);
    search.PlanMap(*blue, *lone);
    EXPECT_EQ(search.NextStepTowards(*blue, *home, *lone, kCategoryLand, 1), nullptr);
    EXPECT_EQ(search.NextStepTowards(*blue, *home, *far, kCategoryMissile, 1), nullptr);
    EXPECT_EQ(search.NextStepTowards(*blue, *home, *far, kCategoryBoat, 1), nullptr);
}

}  // namespace
