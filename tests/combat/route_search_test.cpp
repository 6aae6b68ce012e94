// Route search: costs and paths on small worlds, the non-belligerent detour, the
// steps the data cannot take, the per-target cache, and the heap-ordered search
// agreeing with the plain scan.
#include "combat/route_search.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "combat/move_orders.h"
#include "tests/support/combat_world.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

// Only the first Count entries of Steps belong to the path. A count of 0 gives an empty vector,
// which is how the tests recognise that there is no route.
std::vector<int> Path(const TRoutePath& path) {
    return std::vector<int>(path.Steps.begin(), path.Steps.begin() + path.Count);
}

class RouteTest : public ::testing::Test {
  protected:
    // No areas are added here. Each test adds its own, so that their indices start at 0 in a known
    // order, which decides between routes of equal cost.
    void SetUp() override {
        reserve = &w.AddCamp("Reserve", 0);
        w.AddCamp("Major1", 0);
        w.AddCamp("Major2", 0);
        blue = &w.AddCamp("Blue", 1, 4);
        neutral = &w.AddCamp("Neutral", 0, 4);
        red = &w.AddCamp("Red", 2);
        tank = &w.AddArms("Tank", 0, 8);
    }
    TCombatWorld w;
    TCamp *reserve, *blue, *neutral, *red;
    TArmsRec* tank;
};

TEST_F(RouteTest, CheapestPathAvoidsNonBelligerentAreas) {
    TArea& home = w.AddArea("Home", *blue);     // 0
    TArea& neut = w.AddArea("Neut", *neutral);  // 1
    TArea& mid = w.AddArea("Mid", *blue);       // 2
    TArea& alt = w.AddArea("Alt", *blue);       // 3
    TArea& far = w.AddArea("Far", *blue);       // 4
    w.LinkBoth(home, neut, 1);
    w.LinkBoth(neut, far, 1);
    w.LinkBoth(home, mid, 2);
    w.LinkBoth(mid, alt, 2);
    w.LinkBoth(alt, far, 2);
    // The way through Neut has fewer steps and a bare cost of 2, but the penalty makes it dearer
    // than Mid and Alt with 2 + 2 + 2 = 6.
    const TRoutePath path = FindRoute(w.World, home, far, false, false);
    EXPECT_EQ(Path(path), (std::vector<int>{mid.Index, alt.Index, far.Index}));
    // The table belongs to the target and holds, for each area, the cost from there to the target.
    // Neut's own entry carries the penalty too: 1 for the step plus the penalty.
    EXPECT_EQ(far.RouteCost[home.Index], 6);
    EXPECT_EQ(far.RouteCost[neut.Index], 1 + kNonBelligerentPenalty);
    EXPECT_EQ(far.RouteValid, 1);
}

TEST_F(RouteTest, EqualCostsGoThroughTheLowerIndexSettledFirst) {
    TArea& home = w.AddArea("Home", *blue);  // 0
    TArea& low = w.AddArea("Low", *blue);    // 1
    TArea& high = w.AddArea("High", *blue);  // 2
    TArea& far = w.AddArea("Far", *blue);    // 3
    w.LinkBoth(home, high);
    // Both ways cost 1 + 1 = 2. High is linked first in Home's list and in Far's, so a search that
    // followed list order would choose it; Low has to win by its index alone.
    w.LinkBoth(home, low);
    w.Link(far, high);  // listed first in the target's own list
    w.Link(far, low);
    w.Link(high, far);
    w.Link(low, far);
    EXPECT_EQ(Path(FindRoute(w.World, home, far, false, false)),
              (std::vector<int>{low.Index, far.Index}));
}

TEST_F(RouteTest, StepsTheDataCannotTakeAreNotEdges) {
    TArea& home = w.AddArea("Home", *blue);  // 0
    TArea& mid = w.AddArea("Mid", *blue);    // 1
    TArea& alt = w.AddArea("Alt", *blue);    // 2
    TArea& far = w.AddArea("Far", *blue);    // 3
    w.LinkBoth(home, mid);
    w.LinkBoth(home, alt, 3);
    w.Link(mid, far);
    w.Link(alt, far);
    // The target's entry for Mid has no value (-1): a negative cost would make the
    // way through Mid the cheapest and can loop the next-step table.
    w.Link(far, mid, -1);
    w.Link(far, alt, 3);
    // A stale entry past the used count must not become a step either.
    far.Rec->NeighbourIndex[5] = home.Index;
    // With value 0 this entry would put Home right beside Far at no cost if the search read beyond
    // the two used entries.
    far.Rec->NeighbourValue[5] = 0;
    EXPECT_EQ(Path(FindRoute(w.World, home, far, false, false)),
              (std::vector<int>{alt.Index, far.Index}));
    // Home goes through Alt: 3 + 3 = 6. Had the -1 been accepted, the way through Mid would have
    // cost 1 - 1 = 0.
    EXPECT_EQ(far.RouteCost[home.Index], 6);
    EXPECT_EQ(far.RouteCost[mid.Index], 7);  // back through Home
}

TEST_F(RouteTest, UnreachableTargetGivesAnEmptyPath) {
    TArea& home = w.AddArea("Home", *blue);
    TArea& island = w.AddArea("Far", *blue);
    TArea& other = w.AddArea("Other", *blue);
    // The target has a neighbour, so the search does settle areas and still never gets to Home,
    // whose cost stays at the no-route value.
    w.LinkBoth(island, other);
    EXPECT_TRUE(Path(FindRoute(w.World, home, island, false, false)).empty());
    EXPECT_EQ(island.RouteCost[home.Index], kNoRouteCost);
}

TEST_F(RouteTest, AlliedTargetsAreSearchedOncePerTurnHostileOnesEveryTime) {
    TArea& home = w.AddArea("Home", *blue);
    TArea& mid = w.AddArea("Mid", *blue);
    TArea& alt = w.AddArea("Alt", *blue);
    TArea& own = w.AddArea("Own", *blue);
    TArea& enemy = w.AddArea("Enemy", *red);
    for (TArea* t : {&own, &enemy}) {
        // Mid is linked first, so it is entry 0 of both targets, the entry raised to 50 further
        // down. At first Mid costs 1 + 1 = 2 and Alt 1 + 5 = 6.
        w.LinkBoth(mid, *t);
        w.LinkBoth(alt, *t, 5);
    }
    w.LinkBoth(home, mid);
    w.LinkBoth(home, alt);
    TButai& unit = w.AddUnit(home, 0, *tank, blue);
    ReserveMove(unit, own.Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(unit), (std::vector<int>{mid.Index, own.Index}));
    ReserveMove(unit, enemy.Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(unit), (std::vector<int>{mid.Index, enemy.Index}));
    EXPECT_EQ(own.RouteValid, 1);
    EXPECT_EQ(enemy.RouteValid, 0);

    // Mid becomes expensive: the cached table of Own still answers, Enemy is new.
    for (TArea* t : {&own, &enemy}) t->Rec->NeighbourValue[0] = 50;
    // Through Mid the cost is now 51 against 6 through Alt. Own still answers with Mid because its
    // table is marked valid and is not searched again.
    ReserveMove(unit, own.Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(unit), (std::vector<int>{mid.Index, own.Index}));
    ReserveMove(unit, enemy.Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(unit), (std::vector<int>{alt.Index, enemy.Index}));

    // Changed neighbour values do not reach a cached table by themselves; only after this call
    // does Own switch to Alt.
    InvalidateRouteTables(w.World);
    ReserveMove(unit, own.Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(unit), (std::vector<int>{alt.Index, own.Index}));
}

TEST_F(RouteTest, DisplayQueryLeavesTheCacheAlone) {
    TArea& home = w.AddArea("Home", *blue);
    TArea& mid = w.AddArea("Mid", *blue);
    TArea& far = w.AddArea("Far", *blue);
    w.LinkBoth(home, mid);
    w.LinkBoth(mid, far);
    EXPECT_EQ(Path(QueryRoute(w.World, home, far, false, false)),
              (std::vector<int>{mid.Index, far.Index}));
    // The real cost from Home would be 2. The untouched 0 and the unset valid flag show that the
    // query worked without writing to the target's table.
    EXPECT_EQ(far.RouteValid, 0);
    EXPECT_EQ(far.RouteCost[home.Index], 0);
}

// Random graphs with zero and tied costs: the heap-ordered search must settle the
// areas exactly as the scan does, so both give the same next-step tables.
TEST(RouteSearchOrder, HeapAgreesWithLinearScan) {
    // The fixed seed makes every run draw the same graphs, so a round number in a failure can be
    // reproduced.
    std::mt19937 gen(12345);
    for (int round = 0; round < 200; ++round) {
        const int areas = 2 + static_cast<int>(gen() % 199);
        TEdgeTable edges;
        // The heap search is not told how many areas are in use, so unused rows must hold empty
        // edges.
        for (auto& row : edges.Pairs) row.fill(TRouteEdge{});
        for (int i = 0; i < areas; ++i) {
            const int degree = static_cast<int>(gen() % (kNeighbourCount + 1));
            for (int k = 0; k < degree; ++k) {
                // Costs from 0 to 3 make ties frequent, and an area may draw itself or the same
                // neighbour twice. Braces evaluate their values from left to right, so the order
                // of the draws is fixed.
                edges.Pairs[i][k] = TRouteEdge{static_cast<int32_t>(gen() % areas),
                                               static_cast<int32_t>(gen() % 4)};
            }
        }
        const int target = static_cast<int>(gen() % areas);
        TAreaInts heap_next, heap_cost, scan_next, scan_cost;
        SearchFromTarget(edges, target, heap_next, heap_cost);
        SearchFromTargetByScan(edges, areas, target, scan_next, scan_cost);
        // Whole tables are compared, so the two searches must also agree on areas that cannot be
        // reached. Equal costs alone would not prove the same settling order; the next-step tables
        // do.
        ASSERT_EQ(heap_cost, scan_cost) << "round " << round;
        ASSERT_EQ(heap_next, scan_next) << "round " << round;
    }
}

}  // namespace
