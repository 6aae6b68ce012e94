/*
 * Works out, for one camp, what it costs to get from one area to the others, and turns those costs
 * into a unit's next step. Each area becomes a row of priced steps, Dijkstra runs over the rows,
 * and PlanMap leaves the result in the area's PlanCost and in CurrentPlan. NextStepTowards reads
 * the target's PlanCost for land and sea units, so PlanMap must have run on the target for that
 * camp first. Steps out of the start area have prices of their own, so the graph kept per camp is
 * copied and one row rebuilt for each search.
 */
#include "ai/plan_map.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/area_sums.h"
#include "combat/cheapest_first.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"

// A sea area stores the index of its last entry, hence the + 1: a SeaNeighbourLast of 3 means 4
// entries, -1 means none. The clamp keeps odd data inside the neighbour table.
int PlanNeighbourEntries(const TArea& area) {
    if (IsSeaArea(area)) return std::clamp(area.Rec->SeaNeighbourLast + 1, 0, kNeighbourCount);
    return UsedNeighbourCount(*area.Rec);
}

namespace {

// The pairs leaving area `i` as `camp` sees them; a step out of the start area costs
// the camp's first-step values instead of the data's.
void BuildAreaPlanEdges(const TPlanningContext& ctx, const TCamp& camp, int i, bool from_start,
                        TPlanEdges& edges) {
    // Clearing first leaves To at -1 behind the last stored edge, which is where RelaxPlan stops
    // reading the row.
    edges[i].fill(TPlanEdge{});
    const TArea* area = ctx.World.AreaObjects[i];
    if (area == nullptr) return;
    const int areas = ctx.AreaCount();
    const int entries = PlanNeighbourEntries(*area);
    int n = 0;
    for (int k = 0; k < entries; ++k) {
        const int to = area->Rec->NeighbourIndex[k];
        if (to == -1) break;
        // Skipped targets must not leave a gap, because RelaxPlan would take it for the end of the
        // row; n therefore advances only when an edge is stored.
        if (to < 0 || to >= areas || ctx.World.AreaObjects[to] == nullptr) continue;
        const int64_t v = area->Rec->NeighbourValue[k];
        const int f = CampRelation(&camp, ctx.World.AreaObjects[to]->Owner);
        int64_t cost = kNoPlanCost;
        // A step the data gives no value (negative) cannot be taken.
        if (v >= 0) {
            // A later match overwrites an earlier one, so the non-belligerent price wins if
            // several bits are set. With v = 5 a step costs 5, 15 or 10004, and out of the start
            // area 1, 11 or 9999. A relation that matches none of the tests keeps kNoPlanCost,
            // which closes the step.
            if ((f & (kRelationAllied | kRelationMajorInvolved)) != 0) cost = from_start ? 1 : v;
            if (f == 0) cost = from_start ? 11 : v + 10;
            if ((f & kRelationNonBelligerent) != 0) cost = from_start ? 9999 : v + 9999;
        }
        edges[i][n++] = TPlanEdge{to, static_cast<int32_t>(std::min<int64_t>(cost, kNoPlanCost))};
    }
}

// The row of `start` in the world's area list, or -1.
int StartRow(const TPlanningContext& ctx, const TArea& start) {
    const int areas = ctx.AreaCount();
    // Index is used only when the world list really holds this object there; otherwise the list is
    // searched by address.
    if (start.Index >= 0 && start.Index < areas && ctx.World.AreaObjects[start.Index] == &start)
        return start.Index;
    for (int i = 0; i < areas; ++i)
        if (ctx.World.AreaObjects[i] == &start) return i;
    return -1;
}

}  // namespace

void BuildPlanEdges(const TPlanningContext& ctx, const TCamp& camp, const TArea& start,
                    TPlanEdges& edges) {
    const int start_row = StartRow(ctx, start);
    for (auto& row : edges) row.fill(TPlanEdge{});
    for (int i = 0; i < ctx.AreaCount(); ++i)
        BuildAreaPlanEdges(ctx, camp, i, i == start_row, edges);
}

namespace {

void StartPlan(int areaCount, int start, TPlanCosts& cost) {
    // A start outside the areas leaves every cost at kNoPlanCost, and both searches then return at
    // once.
    cost.fill(kNoPlanCost);
    if (start >= 0 && start < areaCount) cost[start] = 0;
}

template <typename Improved>
void RelaxPlan(const TPlanEdges& edges, int picked, TPlanCosts& cost, Improved improved) {
    for (const TPlanEdge& edge : edges[picked]) {
        if (edge.To < 0) break;
        if (edge.Cost >= kNoPlanCost) continue;
        // Sums stay below the "no way" value: data step values may be huge.
        const int64_t sum = std::min<int64_t>(int64_t{cost[picked]} + edge.Cost, kNoPlanCost - 1);
        // Strictly less, so an equally cheap path neither rewrites the cost nor reports the area
        // again.
        if (sum < cost[edge.To]) {
            cost[edge.To] = static_cast<int32_t>(sum);
            improved(edge.To);
        }
    }
}

}  // namespace

void SearchPlanCosts(const TPlanEdges& edges, int areaCount, int start, TPlanCosts& cost) {
    StartPlan(areaCount, start, cost);
    if (start < 0 || start >= areaCount) return;
    std::vector<uint8_t> settled(kMaxAreas, 0);
    TakeCheapestByHeap(start, cost, settled, [&](int picked, auto& push) {
        // Areas at or past areaCount are not expanded; the scan form hands the same limit to
        // TakeCheapestByScan instead.
        RelaxPlan(edges, picked, cost, [&](int area) {
            if (area < areaCount) push(area);
        });
    });
}

void SearchPlanCostsByScan(const TPlanEdges& edges, int areaCount, int start, TPlanCosts& cost) {
    StartPlan(areaCount, start, cost);
    if (start < 0 || start >= areaCount) return;
    std::vector<uint8_t> settled(kMaxAreas, 0);
    TakeCheapestByScan(areaCount, cost, kNoPlanCost, settled,
                       [&](int picked, auto& push) { RelaxPlan(edges, picked, cost, push); });
}

// A reused table skips the search but still goes through the neighbour pass and the copy, so
// CurrentPlan describes `area` either way. For a camp not allied with the owner the search runs on
// every call and PlanValid is left as it was.
void TPlanSearch::PlanMap(const TCamp& camp, TArea& area) {
    const bool mine = area.Owner != nullptr && IsAllied(CampRelation(camp, *area.Owner));
    const bool reuse = camp.Rec != nullptr && camp.Rec->AllianceMask != 0 && mine && area.PlanValid;
    if (!reuse) {
        if (mine) area.PlanValid = 1;
        PlanEdgesFrom(camp, area);
        TPlanCosts cost;
        SearchPlanCosts(edges_, ctx_.AreaCount(), area.Index, cost);
        std::copy(cost.begin(), cost.end(), area.PlanCost.begin());
    }
    const int entries = PlanNeighbourEntries(area);
    // Direct neighbours are set to 1 only after the search, whatever their relation or step value.
    // A neighbour the search priced at 11 ends at 1, while areas reached through it keep the 11 in
    // their sums.
    for (int k = 0; k < entries; ++k) {
        const int to = area.Rec->NeighbourIndex[k];
        if (to >= 0 && to < ctx_.AreaCount()) area.PlanCost[to] = 1;
    }
    area.PlanCost[area.Index] = 0;
    std::copy(area.PlanCost.begin(), area.PlanCost.end(), CurrentPlan.begin());
}

void TPlanSearch::PlanEdgesFrom(const TCamp& camp, const TArea& start) {
    std::unique_ptr<TPlanEdges>& seen = camp_edges_[&camp];
    if (seen == nullptr) {
        // The graph as the camp sees it from no start at all.
        seen = std::make_unique<TPlanEdges>();
        for (auto& row : *seen) row.fill(TPlanEdge{});
        for (int i = 0; i < ctx_.AreaCount(); ++i) BuildAreaPlanEdges(ctx_, camp, i, false, *seen);
    }
    // The start's row is changed in a copy: first-step prices written into the kept graph would
    // still be there for the camp's next start.
    edges_ = *seen;
    if (const int row = StartRow(ctx_, start); row >= 0)
        BuildAreaPlanEdges(ctx_, camp, row, true, edges_);
}

TArea* TPlanSearch::NextStepTowards(const TCamp& camp, TArea& from, TArea& target, int category,
                                    int reach) {
    if (&from == &target) return &from;
    std::string tag;
    TArea* result = nullptr;
    auto best_neighbour = [&](int entries) {
        int32_t best = kNoPlanCost;
        for (int k = 0; k < entries; ++k) {
            const int n = from.Rec->NeighbourIndex[k];
            if (n < 0 || n >= ctx_.AreaCount()) continue;
            // PlanCost is measured outwards from the target, so the lowest value marks the
            // neighbour closest to it by cost. On a tie the earlier table entry wins: costs 12, 1,
            // 1 pick the second. If no neighbour can be reached, result stays nullptr.
            if (target.PlanCost[n] < best) {
                best = target.PlanCost[n];
                result = ctx_.World.AreaObjects[n];
            }
        }
    };
    switch (category) {
        case kCategoryLand:
            tag = SJ("(陸)");
            best_neighbour(UsedNeighbourCount(*from.Rec));
            break;
        case kCategorySea:
            tag = SJ("(海)");
            // The sea entries count here even when `from` is a land area, for which
            // PlanNeighbourEntries would give the land count.
            best_neighbour(std::clamp(from.Rec->SeaNeighbourLast + 1, 0, kNeighbourCount));
            break;
        case kCategoryAir: {
            tag = SJ("(空)");
            const int d0 = ctx_.Distance(from.Index, target.Index);
            TArea* best = &from;
            for (int i = 0; i < ctx_.AreaCount(); ++i) {
                TArea* c = ctx_.World.AreaObjects[i];
                if (c == nullptr || ctx_.Distance(i, target.Index) >= d0) continue;
                if (AirfieldAnySlot(*c) == -1 || c->Owner == nullptr) continue;
                if (CampRelation(*c->Owner, camp) != 0) continue;
                const int d = ctx_.Distance(i, from.Index);
                // Widened to 64 bits so that doubling a large reach cannot overflow. A reach of 5
                // admits distances up to 9.
                if (d < 2 * int64_t{reach} && d < ctx_.Distance(best->Index, target.Index))
                    best = c;
            }
            // If no area qualified, `best` is still `from`: a unit that stands on an airfield is
            // told to stay, one that does not gets nullptr.
            if (AirfieldAnySlot(*best) != -1) result = best;
            break;
        }
        default:
            break;
    }
    if (PlanningLog()) {
        std::string line = SJ("移動陣営：") + camp.Rec->Name.Str() + SJ("出発地") +
                           from.Rec->Name.Str() + SJ("目的地") + target.Rec->Name.Str() + tag;
        line += result != nullptr ? SJ(" 移動先:") + result->Rec->Name.Str() : SJ(" 移動先なし");
        DebugLog(line);
    }
    return result;
}
