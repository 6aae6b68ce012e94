// Route search figures on the demo world of build/game: one full search towards a
// target (the graph rebuilt from the area records, then Dijkstra from the target)
// ordered by a binary heap against the same search selecting by a linear scan, and
// a whole move order through the route cache.
#include <cstdio>

#include "bench/bench_support.h"
#include "combat/move_orders.h"
#include "combat/route_search.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/world_loader.h"

namespace {

template <typename Search>
double MicrosPerSearch(const TWorld& world, int rounds, Search search, long& checksum) {
    static TEdgeTable edges;
    TAreaInts next, cost;
    const auto start = TBenchClock::now();
    for (int r = 0; r < rounds; ++r) {
        for (int t = 0; t < AreaCount; ++t) {
            const TArea* from = world.AreaObjects[(t * 7 + 3) % AreaCount];
            BuildEdgeTable(world, from->Owner, false, edges);
            search(edges, t, next, cost);
            checksum += next[from->Index] + cost[from->Index] % 1000;
        }
    }
    return MillisecondsSince(start) * 1e3 / (double(rounds) * AreaCount);
}

}  // namespace

int main() {
    TGameWorldSource source;
    TWorld world;
    if (!LoadDemoWorld(world, source) || AreaCount < 2) return 1;
    constexpr int kRounds = 20;
    long heap_sum = 0, scan_sum = 0;
    double best_heap = 1e30, best_scan = 1e30;
    for (int trial = 0; trial < 5; ++trial) {
        heap_sum = scan_sum = 0;
        const double heap = MicrosPerSearch(
            world, kRounds,
            [](const TEdgeTable& e, int t, TAreaInts& n, TAreaInts& c) {
                SearchFromTarget(e, t, n, c);
            },
            heap_sum);
        const double scan = MicrosPerSearch(
            world, kRounds,
            [](const TEdgeTable& e, int t, TAreaInts& n, TAreaInts& c) {
                SearchFromTargetByScan(e, AreaCount, t, n, c);
            },
            scan_sum);
        if (heap < best_heap) best_heap = heap;
        if (scan < best_scan) best_scan = scan;
    }
    std::printf("route_areas = %d\n", AreaCount);
    std::printf("route_search_heap_us = %.2f\n", best_heap);
    std::printf("route_search_scan_us = %.2f\n", best_scan);
    std::printf("route_heap_vs_scan_ratio = %.3f\n", best_heap / best_scan);
    std::printf("route_results_identical = %d\n", heap_sum == scan_sum ? 1 : 0);

    // Orders of every unit to a far allied area: the first search of each target
    // fills its cache, the rest read it.
    InvalidateRouteTables(world);
    int orders = 0;
    const auto start = TBenchClock::now();
    for (int r = 0; r < 10; ++r) {
        for (TButai* unit : world.AllButai) {
            if (unit->Area == nullptr || unit->State != kStateStandby) continue;
            const int t = (unit->Area->Index + AreaCount / 2) % AreaCount;
            ClearOrders(*unit);
            ExtendRoute(*unit, t);
            ++orders;
        }
    }
    if (orders > 0) std::printf("route_order_us = %.3f\n", MillisecondsSince(start) * 1e3 / orders);
    return 0;
}
