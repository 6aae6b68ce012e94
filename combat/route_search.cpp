/*
 * Finds shortest routes over the area graph and keeps them in the target area. FindRoute and
 * QueryRoute answer a listed non-ship neighbour at once; otherwise they use the target's stored
 * tables or build an edge table and search it outwards from the target. ReadPath then follows the
 * next-area links from the start. FindRoute writes the target's tables, while QueryRoute searches
 * into local arrays.
 */
#include "combat/route_search.h"

#include <algorithm>
#include <vector>

#include "combat/area_links.h"
#include "combat/cheapest_first.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

// Clamped to the table size, so loops up to this count cannot index past the fixed area arrays.
int CountedAreas() {
    return std::clamp(AreaCount, 0, kMaxAreas);
}

}  // namespace

void BuildEdgeTable(const TWorld& world, const TCamp* referenceCamp, bool seaCosts,
                    TEdgeTable& edges) {
    const int areas = CountedAreas();
    // Old pairs are wiped first, because Relax takes the first pair with To below 0 as the end of
    // a row.
    for (auto& row : edges.Pairs) row.fill(TRouteEdge{});
    for (int i = 0; i < areas; ++i) {
        const TArea* area = world.AreaObjects[i];
        if (area == nullptr) continue;
        const TAreaRec& rec = *area->Rec;
        const int used = UsedNeighbourCount(rec);
        int n = 0;
        for (int k = 0; k < used; ++k) {
            const int to = rec.NeighbourIndex[k];
            if (to == -1) break;
            // A bad entry is skipped without advancing n, so the pairs stay packed and no gap
            // hides the later ones.
            if (to < 0 || to >= areas || world.AreaObjects[to] == nullptr) continue;
            const TArea& neighbour = *world.AreaObjects[to];
            int64_t cost = rec.NeighbourValue[k];
            if (seaCosts && IsSeaLinked(*area, neighbour)) {
                // A sea link replaces the listed value altogether: even a negative value becomes
                // 1, and no penalty is added.
                cost = 1;
            } else {
                if (cost < 0) continue;
                if (IsNeutral(CampRelation(referenceCamp, neighbour.Owner))) {
                    cost += kNonBelligerentPenalty;
                }
            }
            // Capped one below kNoRouteCost, which is kept for areas out of reach. A listed value
            // of 3 with the penalty is stored as 10002.
            edges.Pairs[i][n++] =
                TRouteEdge{to, static_cast<int32_t>(std::min<int64_t>(cost, kNoRouteCost - 1))};
        }
    }
}

namespace {

void StartSearch(int target, TAreaInts& next, TAreaInts& cost) {
    next.fill(-1);
    cost.fill(kNoRouteCost);
    cost[target] = 0;
}

// Relaxes the pairs of the settled area `picked`; calls `improved` for each area
// whose cost fell.
template <typename Improved>
void Relax(const TEdgeTable& edges, int picked, const std::vector<uint8_t>& settled,
           TAreaInts& next, TAreaInts& cost, Improved improved) {
    for (const TRouteEdge& edge : edges.Pairs[picked]) {
        if (edge.To < 0) break;
        if (settled[edge.To]) continue;
        // Summed in 64 bits, since two large costs can exceed int32_t. A sum that passes the test
        // below is less than an int32_t value, so it fits again.
        const int64_t sum = int64_t{cost[picked]} + edge.Cost;
        if (sum < cost[edge.To]) {
            cost[edge.To] = static_cast<int32_t>(sum);
            next[edge.To] = picked;
            improved(edge.To);
        }
    }
}

}  // namespace

void SearchFromTarget(const TEdgeTable& edges, int target, TAreaInts& next, TAreaInts& cost) {
    StartSearch(target, next, cost);
    std::vector<uint8_t> settled(kMaxAreas, 0);
    TakeCheapestByHeap(target, cost, settled, [&](int picked, auto& push) {
        Relax(edges, picked, settled, next, cost, push);
    });
}

void SearchFromTargetByScan(const TEdgeTable& edges, int areaCount, int target, TAreaInts& next,
                            TAreaInts& cost) {
    StartSearch(target, next, cost);
    std::vector<uint8_t> settled(kMaxAreas, 0);
    TakeCheapestByScan(areaCount, cost, kNoRouteCost, settled, [&](int picked, auto& push) {
        Relax(edges, picked, settled, next, cost, push);
    });
}

namespace {

// If target 5 gave next[2] = 5 and area 2 gave next[7] = 2, the path from 7 is 2, 5. It is empty
// when `from` equals `to` or has no next area.
TRoutePath ReadPath(const TAreaInts& next, int from, int to) {
    TRoutePath path;
    int at = from;
    while (at != to && path.Count < kMaxAreas) {
        at = next[at];
        if (at < 0) break;
        path.Steps[path.Count++] = at;
    }
    return path;
}

bool IsListedNeighbour(const TArea& from, int to) {
    const int used = UsedNeighbourCount(*from.Rec);
    for (int k = 0; k < used; ++k) {
        if (from.Rec->NeighbourIndex[k] == to) return true;
    }
    return false;
}

void Search(const TWorld& world, const TArea& from, int target, bool ship, TAreaInts& next,
            TAreaInts& cost) {
    static TEdgeTable edges;  // working storage, rebuilt before each search
    BuildEdgeTable(world, from.Owner, ship, edges);
    SearchFromTarget(edges, target, next, cost);
}

}  // namespace

TRoutePath FindRoute(TWorld& world, TArea& from, TArea& to, bool ship, bool forceNew) {
    // The direct step is taken without comparing costs, even where a detour would be cheaper, and
    // the stored tables are left alone.
    if (!ship && IsListedNeighbour(from, to.Index)) {
        TRoutePath path;
        path.Steps[path.Count++] = to.Index;
        return path;
    }
    if (forceNew || !to.RouteValid) {
        Search(world, from, to.Index, ship, to.RouteNext, to.RouteCost);
        if (!forceNew) to.RouteValid = 1;
    }
    return ReadPath(to.RouteNext, from.Index, to.Index);
}

TRoutePath QueryRoute(const TWorld& world, const TArea& from, const TArea& to, bool ship,
                      bool forceNew) {
    if (!ship && IsListedNeighbour(from, to.Index)) {
        TRoutePath path;
        path.Steps[path.Count++] = to.Index;
        return path;
    }
    if (!forceNew && to.RouteValid) return ReadPath(to.RouteNext, from.Index, to.Index);
    TAreaInts next, cost;
    Search(world, from, to.Index, ship, next, cost);
    return ReadPath(next, from.Index, to.Index);
}

void InvalidateRouteTables(TWorld& world) {
    for (TArea* area : world.AreaObjects) {
        if (area == nullptr) continue;
        // The plan flag is dropped together with the route flag, so both kinds of table go stale
        // at once.
        area->RouteValid = 0;
        area->PlanValid = 0;
    }
}
