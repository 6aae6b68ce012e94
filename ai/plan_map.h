#pragma once
// The planning search of the computer factions: path costs from an area to every
// other area as one camp sees them (hostile ground costs more, non-belligerent
// ground far more), and the next step of a unit towards a target. Its tables are
// its own: the route cache of move orders is never touched.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "ai/planning_context.h"

constexpr int32_t kNoPlanCost = 2147483647;

struct TPlanEdge {
    int32_t To = -1;  // -1 ends the area's list
    int32_t Cost = kNoPlanCost;
};
using TPlanEdges = std::array<std::array<TPlanEdge, kNeighbourCount>, kMaxAreas>;
using TPlanCosts = std::array<int32_t, kMaxAreas>;

// The neighbour entries the planning counts for an area: a land area's first
// NeighbourCount entries, a sea zone's entries up to SeaNeighbourLast.
int PlanNeighbourEntries(const TArea& area);

// Fills the graph as `camp` sees it from `start`.
void BuildPlanEdges(const TPlanningContext& ctx, const TCamp& camp, const TArea& start,
                    TPlanEdges& edges);
// Dijkstra from `start`: settles by smallest cost, the lowest index on ties, and
// improves a cost only when strictly cheaper, pairs taken in table order. The
// heap-ordered form and the linear scan give the same costs.
void SearchPlanCosts(const TPlanEdges& edges, int areaCount, int start, TPlanCosts& cost);
void SearchPlanCostsByScan(const TPlanEdges& edges, int areaCount, int start, TPlanCosts& cost);

// One search serves one planning: the graph each camp sees is built at the camp's first
// PlanMap and kept, since owners and relations do not change while the computer plans.
class TPlanSearch {
  public:
    explicit TPlanSearch(const TPlanningContext& ctx) : ctx_(ctx) {}

    // Fills `area`.PlanCost with the costs from `area` as `camp` sees them and
    // copies them to CurrentPlan. A camp with an alliance bit reuses the table of an
    // allied area that was planned this turn.
    void PlanMap(const TCamp& camp, TArea& area);
    // The next area towards `target` for a unit of `category` (by the target's
    // PlanCost for land and sea, by airfields in reach for aircraft); nullptr when
    // there is none.
    TArea* NextStepTowards(const TCamp& camp, TArea& from, TArea& target, int category, int reach);

    // The table of the last PlanMap.
    TPlanCosts CurrentPlan{};

  private:
    // Fills edges_ as BuildPlanEdges does, from the camp's kept graph.
    void PlanEdgesFrom(const TCamp& camp, const TArea& start);

    const TPlanningContext& ctx_;
    TPlanEdges edges_{};
    std::map<const TCamp*, std::unique_ptr<TPlanEdges>> camp_edges_;
};
