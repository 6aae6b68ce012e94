/*
 * Weighs the power around an area into one greatest threat and the weakest targets, and counts the
 * hostile borders of each camp. CountFronts clears its counters and rebuilds them over all areas,
 * while EvaluateArea works on one area and writes its results into it. Power is summed per
 * neighbour, scaled down by the owner's relation to that neighbour's owner, and only then
 * compared, so every comparison is between weighted values.
 */
#include "ai/area_evaluation.h"

#include <cstdint>

#include "ai/area_sums.h"
#include "combat/area_links.h"
#include "media/int_utils.h"
#include "world/operations.h"

namespace {

// A missing owner gives relation 0, so hostile units in an unowned area count at full weight.
int RelationEntry(const TCamp& camp, const TCamp* other) {
    if (other == nullptr || other->Index < 0 || other->Index >= kMaxCamps) return 0;
    return camp.Rec->Relations[other->Index];
}

// v × (100 − relation) div 100, in 64 bits.
int64_t Weighted(int64_t v, int relation) {
    // Relation 0 keeps v whole and 100 brings it to 0; 500 at relation 30 gives 350. The division
    // truncates, so a v of 1 already becomes 0 at relation 1.
    return v * (100 - relation) / 100;
}

int64_t HostilePowerIn(const TArea& area, const TCamp& camp, bool majorInvolvedToo) {
    const TButaiList* units = Slot0Units(area);
    if (units == nullptr) return 0;
    int64_t sum = 0;
    for (const TButai* unit : *units) {
        if (unit->Camp == nullptr) continue;
        const int relation = CampRelation(*unit->Camp, camp);
        if (relation == 0 || (majorInvolvedToo && relation == kRelationMajorInvolved))
            sum += UnitPower(*unit);
    }
    return sum;
}

}  // namespace

void CountFronts(const TPlanningContext& ctx) {
    for (int c = 0; c < ctx.CampCount(); ++c) {
        if (TCamp* camp = ctx.World.CampObjects[c]) camp->FrontCount = 0;
    }
    for (int i = 0; i < ctx.AreaCount(); ++i) {
        TArea* area = ctx.World.AreaObjects[i];
        if (area == nullptr) continue;
        area->HostileNeighbours = 0;
        if (area->Owner == nullptr) continue;
        const int used = UsedNeighbourCount(*area->Rec);
        for (int k = 0; k < used; ++k) {
            const TArea* n = ctx.World.FindAreaObj(area->Rec->NeighbourNames[k].View());
            if (n == nullptr || n->Owner == nullptr) continue;
            if (CampRelation(*n->Owner, *area->Owner) != 0) continue;
            ++area->HostileNeighbours;
            // Pairs are counted, not areas: one area with two hostile neighbours adds 2 to its
            // owner's count.
            ++area->Owner->FrontCount;
        }
    }
}

void EvaluateArea(const TPlanningContext& ctx, TArea& area) {
    area.Threat = 0;
    // 999999 stays when no neighbour qualifies as a target, and CommitCandidates tests for exactly
    // this value. An area without an owner keeps all of these defaults.
    area.MinThreat = 999999;
    area.ThreatIsWeak = 0;
    area.ThreatArea = area.WeakestArea = area.WeakLandTarget = area.WeakSeaTarget = -1;
    const TCamp* owner = area.Owner;
    if (owner == nullptr || owner->Rec == nullptr) return;
    int64_t threat = 0, min_threat = 999999;
    int64_t best_land = INT64_MAX, best_sea = INT64_MAX;
    const int used = UsedNeighbourCount(*area.Rec);
    for (int k = 0; k < used; ++k) {
        const TArea* n = ctx.World.FindAreaObj(area.Rec->NeighbourNames[k].View());
        if (n == nullptr) continue;
        // Undefended land whose owner is missing or not allied counts as 1, because the land
        // target below needs d > 0 and would otherwise pass it over.
        int64_t v =
            (n->Owner == nullptr || !IsAllied(CampRelation(*n->Owner, *owner))) && IsLandArea(*n)
                ? 1
                : 0;
        v += HostilePowerIn(*n, *owner, true);
        // A hostile owner's empty sea area gets through with v = 0 and can still become the weak
        // sea target, whose test does not ask for d > 0.
        if (v <= 0 && CampRelation(n->Owner, owner) != 0) continue;
        const int relation = RelationEntry(*owner, n->Owner);
        const int64_t d = Weighted(v, relation);
        if (d > threat) {
            threat = d;
            area.ThreatArea = n->Index;
        }
        // A neighbour at relation 66 or above can be the greatest threat, but it is never offered
        // as a target.
        if (relation >= 66) continue;
        if (d < min_threat) {
            min_threat = d;
            area.WeakestArea = n->Index;
        }
        if (IsLandArea(*n) && d > 0 && d < best_land) {
            best_land = d;
            area.WeakLandTarget = n->Index;
        }
        if (IsSeaArea(*n) && d < best_sea) {
            best_sea = d;
            area.WeakSeaTarget = n->Index;
        }
    }
    // Land connections can only raise the threat; they set neither MinThreat nor a target.
    for (int k = 0; k < kLandConnectCount - 1; ++k) {
        const TArea* n = ctx.World.FindAreaObj(area.Rec->LandConnect[k].View());
        if (n == nullptr) continue;
        const int64_t d =
            Weighted(HostilePowerIn(*n, *owner, false), RelationEntry(*owner, n->Owner));
        if (d > threat) {
            threat = d;
            area.ThreatArea = n->Index;
        }
    }
    if (threat == 0 && area.HostileNeighbours > 0 && area.ThreatArea != -1) {
        const TArea* source = ctx.World.AreaAt(area.ThreatArea);
        if (source != nullptr && source->Owner != nullptr && source->Owner->FrontCount != 0)
            threat = source->Owner->Power / source->Owner->FrontCount;
    }
    area.Threat = ClampToInt32(threat);
    area.MinThreat = ClampToInt32(min_threat);
    // True when the greatest threat is also the weakest land target. CampThinking then frees the
    // whole garrison, unless the area is the capital.
    area.ThreatIsWeak = area.WeakLandTarget != -1 && area.WeakLandTarget == area.ThreatArea;
}
