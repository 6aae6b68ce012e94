#pragma once
// The shortest-route search of move orders and its per-target cache.
//
// The search graph holds, per area, up to 13 pairs (neighbour, step cost) taken
// from the area records; a step into an area whose owner is non-belligerent
// towards the owner of the starting area costs 9999 more. Routes are searched
// from the target outwards (Dijkstra), so one search gives every area's next step
// towards that target; the tables live in the target area and serve every order
// towards it until the route tables are invalidated.

#include <array>
#include <cstdint>

#include "world/objects.h"

constexpr int32_t kNoRouteCost = 2147483647;
constexpr int32_t kNonBelligerentPenalty = 9999;

struct TRouteEdge {
    int32_t To = -1;  // -1 ends the area's list
    int32_t Cost = 0;
};

struct TEdgeTable {
    std::array<std::array<TRouteEdge, kNeighbourCount>, kMaxAreas> Pairs;
};

// Fills the graph from the area records. Only used neighbour entries that name an
// area of the table become pairs, and a step value below 0 (a neighbour the value
// lookup does not know) makes no pair: such a step cannot be taken. With
// `seaCosts`, a pair along a sea link costs 1.
void BuildEdgeTable(const TWorld& world, const TCamp* referenceCamp, bool seaCosts,
                    TEdgeTable& edges);

using TAreaInts = std::array<int32_t, kMaxAreas>;

// Dijkstra from `target`: cost[i] is the cheapest
// cost from i to the target (kNoRouteCost when out of reach), next[i] the next area
// on that way (-1 when out of reach). Areas are settled by smallest cost, the lowest
// index on ties, and a pair improves a cost only when strictly cheaper, pairs taken
// in table order.
void SearchFromTarget(const TEdgeTable& edges, int target, TAreaInts& next, TAreaInts& cost);
// The same search selecting by a linear scan over the first `areaCount` areas (the plain form, kept
// as the reference the heap-ordered search must agree with).
void SearchFromTargetByScan(const TEdgeTable& edges, int areaCount, int target, TAreaInts& next,
                            TAreaInts& cost);

struct TRoutePath {
    std::array<int32_t, kMaxAreas> Steps;  // first step first, the start area left out
    int Count = 0;
};

// The route from `from` to `to` of a move order (ships use the sea costs). The
// tables of `to` are rebuilt when `forceNew` is set or they are not valid; they are
// marked valid only when `forceNew` is not set.
TRoutePath FindRoute(TWorld& world, TArea& from, TArea& to, bool ship, bool forceNew);

// The same route for display: reads the tables of `to` when the order would, but
// changes nothing.
TRoutePath QueryRoute(const TWorld& world, const TArea& from, const TArea& to, bool ship,
                      bool forceNew);

// Marks the route tables of every area stale (start of the Info phase, end of turn).
void InvalidateRouteTables(TWorld& world);
