// The rules for single units: attacks, retreats, redeployment, patrols, and the
// target and base choices they use. Areas are scanned in index order; the first
// wins on ties.
#include <algorithm>
#include <string>
#include <vector>

#include "ai/area_sums.h"
#include "ai/operations_planner.h"
#include "combat/area_links.h"
#include "combat/move_orders.h"
#include "combat/target_slot.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

// Start value for nearest searches and limit for plan costs: whatever is this far or farther is
// treated as out of reach.
constexpr int kFarAway = 9999;

// Reads the camp's own entry for the other side. A missing or out-of-range camp gives 0, so an
// unowned area passes the upper limits that Invade, BombingTarget and PatrolRoute place on this
// value.
int RelationEntry(const TCamp& camp, const TCamp* other) {
    if (other == nullptr || other->Index < 0 || other->Index >= kMaxCamps) return 0;
    return camp.Rec->Relations[other->Index];
}

bool OwnerAllied(const TArea& area, const TCamp& camp) {
    return area.Owner != nullptr && IsAllied(CampRelation(*area.Owner, camp));
}

// Hostile means a relation of exactly 0. An unowned area is neither allied nor hostile, and an
// owner in between can be neither as well.
bool OwnerHostile(const TArea& area, const TCamp& camp) {
    return area.Owner != nullptr && CampRelation(*area.Owner, camp) == 0;
}

std::string ArmsName(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Name.Str() : std::string();
}

}  // namespace

// Returns null for an entry out of range, an empty entry or a name that no area has, so callers
// can loop over all entries and test one result.
TArea* TOperationsPlanner::Neighbour(const TArea& area, int entry) const {
    if (entry < 0 || entry >= kNeighbourCount) return nullptr;
    const std::string_view name = area.Rec->NeighbourNames[entry].View();
    if (name == EmptySlotTypeName()) return nullptr;
    return ctx_.World.FindAreaObj(name);
}

void TOperationsPlanner::Order(TButai& unit, const TArea& area, int slot) {
    ReserveMove(unit, area.Index, slot, kMoveGo | kMoveReturn);
}

// Returns true just when a move has been reserved; on false the unit has no new order from here. A
// `forced` area other than -1 replaces the weak target for land and sea units, while the last
// branch ignores it and searches by distance.
bool TOperationsPlanner::Invade(TButai& unit, int forced) {
    if (unit.Area == nullptr || unit.Camp == nullptr) return false;
    TArea& here = *unit.Area;
    const TCamp& camp = *unit.Camp;
    const bool log = PlanningLog();
    switch (UnitCategory(unit)) {
        case kCategoryLand: {
            if (log)
                DebugLog(SJ("Invade 陸=>MinThrLandNum:") + std::to_string(here.WeakLandTarget));
            TArea* target = AreaAt(forced != -1 ? forced : here.WeakLandTarget);
            if (target == nullptr) return false;
            int slot = ChooseTargetSlot(camp, *target);
            // The order of these two lines matters: a closed area cancels the slot, but an allied
            // owner then sets it to 0, so troops may enter allied ground even if it is closed. In
            // the sea branch the closed test comes last and wins.
            if (IsClosedTo(*target, camp)) slot = -1;
            if (OwnerAllied(*target, camp)) slot = 0;
            if (slot < 0) return false;
            Order(unit, *target, slot);
            return true;
        }
        case kCategorySea: {
            if (log) DebugLog(SJ("Invade 海"));
            TArea* target = AreaAt(forced != -1 ? forced : here.WeakSeaTarget);
            if (target == nullptr) return false;
            if (log)
                DebugLog("->" + target->Rec->Name.Str() + " " + std::to_string(target->Index) +
                         " " + camp.Rec->Name.Str());
            int slot = ChooseTargetSlot(camp, *target);
            if (log) DebugLog("->" + target->Rec->Name.Str() + " " + std::to_string(slot));
            const bool sea_zone = IsSeaArea(*target);
            if (unit.Arms->Kind != kKindTransportShip && !sea_zone && OwnerAllied(*target, camp)) {
                if (log) DebugLog(SJ("戦闘艦の敵地進入違反"));
                slot = -1;
            }
            // A target that is not a sea area is a harbour to ships and can be entered just from
            // an area linked to it by sea.
            if (!sea_zone && !IsSeaLinked(*target, here)) {
                if (log) DebugLog(SJ("港の進入方向違反"));
                slot = -1;
            }
            if (IsClosedTo(*target, camp)) slot = -1;
            if (slot < 0) return false;
            Order(unit, *target, slot);
            return true;
        }
        default: {
            if (log) DebugLog(SJ("Invade 空"));
            // Missiles get twice their Range: 300 reaches targets at distances up to 599, since
            // the comparison below is strict.
            const int64_t reach =
                int64_t{unit.Arms->Range} * (UnitCategory(unit) == kCategoryMissile ? 2 : 1);
            TArea* best = nullptr;
            int best_d = 0;
            for (int i = 0; i < ctx_.AreaCount(); ++i) {
                TArea* area = AreaAt(i);
                if (area == nullptr) continue;
                const int d = ctx_.Distance(here.Index, i);
                if (d >= reach) continue;
                // A target needs hostile units, or, for Kind 3, a hostile air strength below 10.
                // The camp's relation entry for the owner must also be below 33.
                const bool aimed =
                    HasHostile(*area, camp) ||
                    (unit.Arms->Kind == 3 && HostileAirStrength(*area, camp, 4) < 10);
                if (!aimed || RelationEntry(camp, area->Owner) >= 33) continue;
                if (best == nullptr || d < best_d) {
                    best = area;
                    best_d = d;
                }
            }
            if (best == nullptr) return false;
            // The slot is looked for in the nearest target alone. If that area offers none the
            // method gives up and does not try the next nearest.
            const int slot = ChooseTargetSlot(camp, *best);
            if (slot < 0) return false;
            Order(unit, *best, slot);
            return true;
        }
    }
}

void TOperationsPlanner::Retreat(TButai& unit) {
    if (unit.Area == nullptr || unit.Camp == nullptr) return;
    TArea& here = *unit.Area;
    const bool log = PlanningLog();
    // Units in their own capital hold it: no order is given, even if a retreat would be possible.
    if (here.Rec->Name.View() == unit.Camp->Rec->CapitalName.View()) {
        if (log) {
            DebugLog(SJ("首都守備"));
            DebugLog(SJ("撤退先なし"));
        }
        return;
    }
    TArea* next = nullptr;
    const int category = UnitCategory(unit);
    // Aircraft and boats head for a base with room and may cover their whole Range in one step.
    // Other units move towards the nearest friendly area one step at a time. Either way just the
    // next step is ordered, so a long retreat takes repeated calls.
    if (category == kCategoryAir || category == kCategoryBoat) {
        if (TArea* base = NearestBaseWithRoom(unit))
            next = search_.NextStepTowards(*unit.Camp, here, *base, category, unit.Arms->Range);
    } else if (TArea* friendly = NearestFriendlyArea(*unit.Camp, here)) {
        next = search_.NextStepTowards(*unit.Camp, here, *friendly, StepCategory(unit), 1);
    }
    if (next != nullptr) {
        Order(unit, *next);
        if (log) DebugLog(SJ("撤退先：") + next->Rec->Name.Str());
    } else if (log) {
        DebugLog(SJ("撤退先なし"));
    }
}

// Camps below 3 get null. For the rest, PlanMap fills the search's CurrentPlan from this area and
// the loop reads it at once; another search in between could overwrite it.
TArea* TOperationsPlanner::NearestFriendlyArea(const TCamp& camp, TArea& area) {
    if (camp.Index < 3) return nullptr;
    search_.PlanMap(camp, area);
    TArea* best = nullptr;
    for (int i = 1; i < ctx_.AreaCount(); ++i) {
        TArea* a = AreaAt(i);
        const int32_t cost = search_.CurrentPlan[i];
        // Costs of 0 or less and of 65535 or more are left out, so the choice falls on an area
        // with a real positive path cost.
        if (a == nullptr || cost <= 0 || cost >= 65535 || !OwnerAllied(*a, camp)) continue;
        if (best == nullptr || cost < search_.CurrentPlan[best->Index]) best = a;
    }
    if (best != nullptr && PlanningLog()) DebugLog(SJ("一番近いのは：") + best->Rec->Name.Str());
    return best;
}

// Covers air and boat units and returns null for other categories. The unit's own area takes part
// in the search, and the flying range is not considered; Retreat handles that through the step
// length.
TArea* TOperationsPlanner::NearestBaseWithRoom(const TButai& unit) {
    const int category = UnitCategory(unit);
    if (category != kCategoryAir && category != kCategoryBoat) return nullptr;
    TArea* best = nullptr;
    int best_d = kFarAway;
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        TArea* a = AreaAt(i);
        if (a == nullptr) continue;
        const int d = ctx_.Distance(unit.Area->Index, i);
        if (d >= best_d) continue;
        // Room takes two things: a slot the camp can use and a count still below the cap. Aircraft
        // are checked against airfield and air room, boats against port and sea room.
        const bool room = category == kCategoryAir
                              ? AirfieldSlot(*a, *unit.Camp) != -1 && a->AirCount < a->AirCap
                              : PortSlot(*a, *unit.Camp) != -1 && a->SeaCount < a->SeaCap;
        if (!room) continue;
        best = a;
        best_d = d;
    }
    return best;
}

// Looks just at areas from kTheatreFirstArea on. Distance alone decides; range, defence and path
// are left to the caller.
TArea* TOperationsPlanner::NearestHostileTheatreArea(const TButai& unit) {
    TArea* best = nullptr;
    int best_d = kFarAway;
    for (int i = kTheatreFirstArea; i < ctx_.AreaCount(); ++i) {
        TArea* a = AreaAt(i);
        if (a == nullptr || !OwnerHostile(*a, *unit.Camp)) continue;
        const int d = ctx_.Distance(unit.Area->Index, i);
        if (d < best_d) {
            best = a;
            best_d = d;
        }
    }
    return best;
}

// Returns the first weak enough area in LandConnect order, not the weakest; the last entry is not
// read.
TArea* TOperationsPlanner::WeakLandConnectTarget(const TArea& area, const TCamp& camp,
                                                 int64_t surplus) {
    for (int k = 0; k < kLandConnectCount - 1; ++k) {
        TArea* n = ctx_.World.FindAreaObj(area.Rec->LandConnect[k].View());
        if (n == nullptr || !OwnerHostile(*n, camp)) continue;
        // CampParam5 is a percentage on the enemy garrison: at 150, a garrison of 400 counts as
        // 600, so a surplus of 601 is needed. A higher value makes the camp more careful.
        if (int64_t{n->GarrisonPower} * camp.Rec->CampParam5 / 100 < surplus) {
            if (PlanningLog()) DebugLog(SJ("みなし接陸:") + n->Rec->Name.Str());
            return n;
        }
    }
    return nullptr;
}

// Chooses the allied area in most danger that has air room and lies within range. As the
// comparison starts from 0, an area without a positive Threat is not chosen, and -1 means that
// none qualified.
int TOperationsPlanner::BestAirBase(const TButai& unit) {
    int best = -1, best_threat = 0;
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        const TArea* a = AreaAt(i);
        if (a == nullptr || !OwnerAllied(*a, *unit.Camp) || a->AirCount >= a->AirCap) continue;
        if (ctx_.Distance(i, unit.Area->Index) >= unit.Arms->Range) continue;
        if (a->Threat > best_threat) {
            best = i;
            best_threat = a->Threat;
        }
    }
    return best;
}

int TOperationsPlanner::BombingTarget(const TButai& unit) {
    int best = -1;
    int64_t best_score = 0;
    for (int i = kTheatreFirstArea; i < ctx_.AreaCount(); ++i) {
        const TArea* a = AreaAt(i);
        if (a == nullptr) continue;
        const int d = ctx_.Distance(unit.Area->Index, i);
        // Twice the distance must stay below the Range, leaving enough to fly there and back: a
        // Range of 1000 allows a distance of 499 but not 500.
        if (2 * int64_t{d} >= unit.Arms->Range || !OwnerHostile(*a, *unit.Camp)) continue;
        // Leaves out owners the camp stands at 50 or more with, and areas already down to an
        // integrity of 25 or less.
        if (RelationEntry(*unit.Camp, a->Owner) >= 50 || AreaIntegrity(*a) < 26) continue;
        // One unit of distance weighs as much as 100000 of air defence, so the nearest target
        // normally wins and defence decides between equal distances. Distance 3 with strength 900
        // scores 300900 and beats distance 4 with none at 400000.
        const int64_t score = HostileAirStrength(*a, *unit.Camp, 4) + int64_t{100000} * d;
        if (score != 0 && (best < 0 || score < best_score)) {
            best = i;
            best_score = score;
        }
    }
    if (PlanningLog())
        DebugLog(unit.Arms->ShortName.Str() + SJ("戦略爆撃 ") + std::to_string(best));
    return best;
}

// Finds the area to send a carrier aircraft to, or -1 for other kinds and when HasRoom refuses.
// Distance limits the candidates to the Range, but the lowest PlanCost of the unit's area picks
// among them, so PlanCost must be up to date.
int TOperationsPlanner::CarrierForAircraft(const TButai& unit) {
    if (unit.Arms->Kind != kKindCarrierAircraft) return -1;
    int best = -1;
    if (HasRoom(*unit.Area, 2)) {
        for (int i = 0; i < ctx_.AreaCount(); ++i) {
            const TArea* a = AreaAt(i);
            if (a == nullptr || ctx_.Distance(unit.Area->Index, i) >= unit.Arms->Range) continue;
            const TButaiList* units = Slot0Units(*a);
            if (units == nullptr) continue;
            const bool carrier_with_room =
                std::any_of(units->begin(), units->end(), [](const TButai* u) {
                    return u->Arms != nullptr && u->Arms->Kind == kKindAircraftCarrier &&
                           CarriedCount(*u) < u->Arms->CarryCapacity;
                });
            const int32_t cost = unit.Area->PlanCost[i];
            if (!carrier_with_room || cost >= kFarAway) continue;
            if (best < 0 || cost < unit.Area->PlanCost[best]) best = i;
        }
    }
    if (PlanningLog()) DebugLog(SJ("空母は") + std::to_string(best));
    return best;
}

int TOperationsPlanner::NearestCarrierBase(const TButai& unit) {
    int best = -1;
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        const TArea* a = AreaAt(i);
        // The area must offer both a port and an airfield the camp can use; one of them is not
        // enough.
        if (a == nullptr || FindPortInst(*a) == nullptr || AirfieldSlot(*a, *unit.Camp) == -1)
            continue;
        const int32_t cost = unit.Area->PlanCost[i];
        if (cost >= kFarAway) continue;
        if (best < 0 || cost < unit.Area->PlanCost[best]) best = i;
    }
    return best;
}

// Returns the next area on the way, not the damaged area itself, and -1 when nothing is damaged or
// no path is found. Just areas owned by the unit's own camp count, not those of allies.
int TOperationsPlanner::InfantryRepairTarget(TButai& unit) {
    std::vector<TArea*> damaged;
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        TArea* a = AreaAt(i);
        if (a != nullptr && a->Owner == unit.Camp && AreaIntegrity(*a) < 100) damaged.push_back(a);
    }
    if (damaged.empty()) return -1;
    // A random target spreads the infantry over the damaged areas instead of sending all of it to
    // one. The list is known not to be empty here, so the draw has a valid range.
    TArea* target = damaged[static_cast<size_t>(ctx_.Random(static_cast<int>(damaged.size())))];
    TArea* next = search_.NextStepTowards(*unit.Camp, *unit.Area, *target, UnitCategory(unit), 1);
    if (PlanningLog())
        DebugLog(SJ("歩回復 ") + unit.Area->Rec->Name.Str() + " > " + target->Rec->Name.Str());
    return next != nullptr ? next->Index : -1;
}

// Looks for a zone with a usable harbour beside it, then gives the next step towards it. Without
// such a harbour it returns the unit's own area, which keeps the ship in place; null is possible
// when no path is found.
TArea* TOperationsPlanner::RepairPortStep(TButai& unit) {
    constexpr int kHarbourZones = 77;
    const int zones = std::min(kHarbourZones, ctx_.AreaCount());
    int best = -1;
    int best_d = 999999;
    TArea* best_port = nullptr;
    for (int j = 0; j < zones; ++j) {
        TArea* zone = AreaAt(j);
        if (zone == nullptr) continue;
        TArea* port = nullptr;
        for (int k = 0; k < kNeighbourCount; ++k) {
            TArea* p = Neighbour(*zone, k);
            if (p == nullptr || !IsSeaLinked(*p, *zone) || !OwnerAllied(*p, *unit.Camp)) continue;
            // A harbour under attack, full or without sea room is no use for repairs. If a zone
            // has several good ones, the last in neighbour order is kept.
            if (HasHostile(*p, *unit.Camp) || p->SeaCount >= p->SeaCap || p->SeaCap <= 0) continue;
            port = p;
        }
        if (port == nullptr) continue;
        const int d = ctx_.Distance(unit.Area->Index, j);
        if (d < best_d) {
            best = j;
            best_d = d;
            best_port = port;
        }
    }
    if (PlanningLog())
        DebugLog(ArmsName(unit) + SJ(" 帰港 ") + std::to_string(unit.Area->Index) + ">" +
                 std::to_string(best) + " nb:" + AreaName(best_port));
    if (best_port == nullptr) return unit.Area;
    // Distance was measured to the zone, not to the harbour. A ship already next to the harbour
    // goes straight in; otherwise it moves one step towards the zone.
    const int used = UsedNeighbourCount(*best_port->Rec);
    for (int k = 0; k < used; ++k) {
        if (best_port->Rec->NeighbourNames[k].View() == unit.Area->Rec->Name.View())
            return best_port;
    }
    return search_.NextStepTowards(*unit.Camp, *unit.Area, *AreaAt(best), kCategorySea, 1);
}

// Builds a round trip through home's neighbours in entry order, where each stop must also be a
// neighbour of the stop before. The first obstacle ends the trip there, and what has been
// collected so far is kept.
void TOperationsPlanner::PatrolRoute(TButai& unit) {
    TArea& home = *unit.Area;
    const int links = std::clamp(home.Rec->IslandLinkCount, 0, kNeighbourCount);
    int k = 0;
    int64_t total = 0;
    TArea* cur = &home;
    // Stops one place short of the end of Route, so that home can still be written as the last
    // stop.
    for (int e = 0; e < links && k < kRouteLength - 1; ++e) {
        const std::string_view name = home.Rec->NeighbourNames[e].View();
        const int cur_links = std::clamp(cur->Rec->IslandLinkCount, 0, kNeighbourCount);
        int found = -1;
        for (int m = 0; m < cur_links && found < 0; ++m) {
            if (cur->Rec->NeighbourNames[m].View() == name) found = m;
        }
        if (found < 0) break;
        total += cur->Rec->NeighbourValue[found];
        // The legs may add up to at most twice the Range less 1: a Range of 300 accepts 599 and
        // ends the trip at 600.
        if (total > 2 * int64_t{unit.Arms->Range} - 1) break;
        if (!OwnerAllied(*cur, *unit.Camp) && RelationEntry(*unit.Camp, cur->Owner) > 50) break;
        TArea* next = ctx_.World.FindAreaObj(name);
        if (next == nullptr) break;
        unit.Route[k++] = next->Index;
        cur = next;
    }
    // Home closes the route even when no leg was found; Route[0] is then home and the unit stays
    // where it is.
    unit.Route[k] = home.Index;
    unit.DestArea = home.Index;
    unit.DestSlot = 0;
}

// True for up to three allied sea units in the area's first slot; the fourth makes it false.
// Without a unit list the count is 0 and the answer is true.
bool TOperationsPlanner::FewAlliedShips(const TArea& area, const TCamp& camp) {
    int count = 0;
    if (const TButaiList* units = Slot0Units(area)) {
        for (const TButai* u : *units) {
            if (u->Arms != nullptr && u->Arms->Category == kCategorySea && u->Camp != nullptr &&
                IsAllied(CampRelation(*u->Camp, camp)))
                ++count;
        }
    }
    if (PlanningLog()) DebugLog(area.Rec->Name.Str() + SJ(" 米軍数 ") + std::to_string(count));
    return count < 4;
}

// Moves a unit by one of three rules. Land units and transports step towards allied areas in
// danger, ships look for weak or friendly waters or a repair port, and the rest fly straight to
// the most endangered allied airfield in range.
void TOperationsPlanner::RedeployUnit(TButai& unit) {
    TArea& here = *unit.Area;
    const TCamp& camp = *unit.Camp;
    const int category = UnitCategory(unit);
    const bool log = PlanningLog();
    const bool land_group = category == kCategoryLand || unit.Arms->Kind == kKindTransportShip;
    if (land_group) {
        std::vector<TArea*> candidates;
        for (int i = 0; i < ctx_.AreaCount(); ++i) {
            TArea* a = AreaAt(i);
            if (a == nullptr || !OwnerAllied(*a, camp) || a->Threat <= 0) continue;
            const int d = ctx_.Distance(here.Index, i);
            if (d >= kFarAway) continue;
            // SortDist and SortRank are scratch fields on the shared area objects, written anew
            // for each candidate here before they are used.
            a->SortDist = d;
            a->SortRank = 0;
            candidates.push_back(a);
        }
        std::vector<TArea*> ranked = candidates;
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const TArea* a, const TArea* b) { return a->Threat > b->Threat; });
        // Rank is the place by danger plus twice the place by distance, and the lowest wins. Area
        // A with Threat 900 at distance 5 gets 0 + 2 = 2, area B with 400 at distance 1 gets 1 + 0
        // = 1, so B is chosen.
        for (size_t p = 0; p < ranked.size(); ++p) ranked[p]->SortRank = static_cast<int32_t>(p);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const TArea* a, const TArea* b) { return a->SortDist < b->SortDist; });
        for (size_t p = 0; p < ranked.size(); ++p)
            ranked[p]->SortRank += 2 * static_cast<int32_t>(p);
        // The sort is stable and starts from the distance order, so of two areas with equal rank
        // the nearer one comes first.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const TArea* a, const TArea* b) { return a->SortRank < b->SortRank; });
        if (log) {
            for (const TArea* a : ranked)
                DebugLog("TG:" + a->Rec->Name.Str() + " mx:" + std::to_string(a->Threat) +
                         " d:" + std::to_string(a->SortDist));
        }
        TArea* next = ranked.empty() ? nullptr
                                     : search_.NextStepTowards(camp, here, *ranked.front(),
                                                               StepCategory(unit), 1);
        if (next != nullptr) {
            Order(unit, *next);
        } else if (log) {
            DebugLog(SJ("移動先なし"));
        }
        return;
    }
    if (category == kCategorySea) {
        if (log) DebugLog(SJ("移動先エリア番号：") + std::to_string(here.WeakSeaTarget));
        // The default is to stay. The tests below may each replace the destination, and the later
        // one wins: drifting on, then a free weak target, then repair.
        TArea* dest = &here;
        TArea* weak = AreaAt(here.WeakSeaTarget);
        // The ship leaves just when allied power here exceeds its own, meaning that others remain
        // to hold the area. A lone ship stays.
        if (weak == nullptr && AlliedPower(here, camp) > UnitPower(unit)) {
            if (IsSeaArea(here) || IsIslandArea(here)) {
                const int entry = ctx_.Random(here.Rec->SeaNeighbourLast);
                if (TArea* n = Neighbour(here, entry)) dest = n;
            } else {
                // From a harbour the ship goes out through the last used neighbour entry; in open
                // water the entry is drawn at random.
                const int used = UsedNeighbourCount(*here.Rec);
                if (TArea* n = used > 0 ? Neighbour(here, used - 1) : nullptr) dest = n;
            }
        }
        // A weak target that already has allied power is left to the forces there.
        if (weak != nullptr && AlliedPower(*weak, camp) == 0) dest = weak;
        // Damage or a Morale below 50 overrides the other choices. If RepairPortStep finds no
        // path, the destination chosen above stands.
        if (unit.Strength < unit.MaxStrength || unit.Morale < 50) {
            if (TArea* port = RepairPortStep(unit)) dest = port;
        }
        Order(unit, *dest);
        return;
    }
    int best = -1, best_threat = 0;
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        const TArea* a = AreaAt(i);
        // Any airfield will do, and free air room is not tested here, unlike in BestAirBase.
        if (a == nullptr || !OwnerAllied(*a, camp) || AirfieldAnySlot(*a) == -1) continue;
        if (ctx_.Distance(here.Index, i) >= unit.Arms->Range) continue;
        if (a->Threat > best_threat) {
            best = i;
            best_threat = a->Threat;
        }
    }
    if (best >= 0) {
        // The order names the final area directly, since the Range test has already shown that it
        // can be reached in one move.
        Order(unit, *AreaAt(best));
    } else if (log) {
        DebugLog(SJ("移動先なし"));
    }
}
