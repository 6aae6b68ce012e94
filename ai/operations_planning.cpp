/*
 * Plans one round of moves for the computer camps and writes them into the units as orders. Run
 * first brings the figures of all areas up to date, then lets the areas think one after another in
 * shuffled order, so that each decision rests on complete figures. Areas of the camps below index
 * 3 only send stray and idle units on, while the others work out a surplus of power and spend it
 * on their units. Assigned marks units that are already dealt with, and UnitRef3 carries a distant
 * target over to later rounds.
 */
#include "ai/operations_planning.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/area_evaluation.h"
#include "ai/area_sums.h"
#include "ai/operations_planner.h"
#include "ai/production_planning.h"
#include "combat/move_orders.h"
#include "media/int_utils.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"

// Read for area indexes 1 to 71 only, so the first entry is never used. NeutralGroundThinking
// subtracts 1 and orders the move only if that area exists.
const std::array<uint8_t, 72> kStrayRetreat = {
    6,   3,  4,  15,  10, 7,  8,  9,  15, 11, 6,  13,  14, 22, 22, 17, 12, 13,
    16,  26, 30, 170, 24, 27, 20, 21, 29, 24, 26, 170, 35, 33, 30, 31, 32, 30,
    170, 48, 48, 46,  35, 48, 32, 45, 36, 41, 40, 68,  55, 51, 43, 32, 37, 52,
    50,  51, 58, 53,  37, 64, 62, 63, 64, 65, 53, 67,  68, 61, 70, 53, 59, 144};

namespace {

// Gives 0 when there is no owner. CampThinking halves the value, so better relations with the
// threatening neighbour leave a larger surplus.
int RelationEntry(const TCamp& camp, const TCamp* other) {
    if (other == nullptr || other->Index < 0 || other->Index >= kMaxCamps) return 0;
    return camp.Rec->Relations[other->Index];
}

}  // namespace

void TOperationsPlanner::CountPlayerRoutes() {
    const TCamp* player = ctx_.Player;
    if (player == nullptr) return;
    // Flags rather than counts: an area crossed by ten units in one round still adds only 1 to its
    // counter.
    std::vector<uint8_t> air(kMaxAreas, 0), surface(kMaxAreas, 0);
    for (const TButai* unit : ctx_.World.AllButai) {
        if (unit->Camp != player || unit->DestArea == -1) continue;
        const int category = UnitCategory(*unit);
        const bool flies = category == kCategoryAir || category == kCategoryBoat;
        for (int32_t step : unit->Route) {
            const TArea* area = AreaAt(step);
            // The route ends at its first free entry; an index without an area ends it as well.
            if (step == -1 || area == nullptr) break;
            if (area->Owner == nullptr || CampRelation(*area->Owner, *player) != 0) continue;
            (flies ? air : surface)[static_cast<size_t>(step)] = 1;
        }
    }
    for (int a = 0; a < ctx_.AreaCount(); ++a) {
        // The counters for air routes lie in two blocks. Areas from kAirRouteCountSplit on are
        // counted from the start of the second, so area kAirRouteCountSplit + 3 uses
        // kVarAirRouteCountHigh + 3.
        const int air_var = a < kAirRouteCountSplit
                                ? kVarAirRouteCount + a
                                : kVarAirRouteCountHigh + a - kAirRouteCountSplit;
        ctx_.Vars[air_var] += air[a];
        ctx_.Vars[kVarSurfaceRouteCount + a] += surface[a];
    }
}

void TOperationsPlanner::NeutralGroundThinking(TArea& area) {
    const bool log = PlanningLog();
    if (log) DebugLog(area.Rec->Name.Str() + SJ("中立地思考"));
    TCamp* us_camp = ctx_.World.CampAt(4);
    const bool few = us_camp != nullptr && FewAlliedShips(area, *us_camp);
    const TButaiList* slot0 = Slot0Units(area);
    if (slot0 == nullptr || slot0->empty()) return;
    const int strongest = StrongestCamp(area).CampIndex;
    // The loop runs over a copy, so it does not depend on the slot's own list while orders are
    // being given.
    const TButaiList units = *slot0;
    for (TButai* unit : units) {
        if (unit->Camp == nullptr || unit->Camp == ctx_.Player || unit->Camp->Index < 3) continue;
        if (unit->Arms == nullptr || unit->Area == nullptr) continue;
        // Replaces even a destination the unit already has. The upper bound keeps the index inside
        // the 72 entries of kStrayRetreat.
        if (unit->Camp->Index == 4 && UnitCategory(*unit) == kCategorySea && area.Index > 0 &&
            area.Index < 72 && few) {
            const int dest = kStrayRetreat[static_cast<size_t>(area.Index)] - 1;
            if (log)
                DebugLog(area.Rec->Name.Str() + SJ(" 米軍はぐれ撤退 ") + unit->Arms->Name.Str() +
                         " > " + AreaNameAt(ctx_.World, dest));
            if (AreaAt(dest) != nullptr) {
                unit->DestArea = dest;
                unit->DestSlot = 0;
            }
        }
        if (unit->DestArea != -1) continue;
        // Land units hold the ground only with morale above 50 and while their own camp is the
        // strongest here; the rest are redeployed.
        const bool stays = !IsSeaArea(area) && UnitCategory(*unit) == kCategoryLand &&
                           unit->Morale > 50 && strongest == unit->Camp->Index;
        if (!stays) RedeployUnit(*unit);
    }
}

// Decides for the computer units hostile to the area's owner whether they leave to defend an ally,
// fight on or retreat. Units garrisoned in this very area are left out.
void TOperationsPlanner::ThinkAboutForeignUnits(TArea& area, TCamp& owner) {
    const bool log = PlanningLog();
    for (TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst)) continue;
        const TButaiList units = inst->Units;
        for (TButai* unit : units) {
            if (unit->Camp == nullptr || unit->Arms == nullptr || unit->Area == nullptr) continue;
            if (CampRelation(owner, *unit->Camp) != 0 || unit->GarrisonArea == area.Index ||
                unit->Camp == ctx_.Player)
                continue;
            if (log) DebugLog(SJ("撤退思考 ") + unit->Arms->Name.Str());
            TArea* defend = nullptr;
            // Takes the first neighbour held by an ally that has hostile units in it. The relation
            // has to be exactly kRelationAllied here, which is narrower than an IsAllied test.
            for (int k = 0; k < kNeighbourCount && defend == nullptr; ++k) {
                TArea* n = Neighbour(area, k);
                if (n == nullptr || n->Owner == nullptr) continue;
                if (CampRelation(*n->Owner, *unit->Camp) == kRelationAllied &&
                    HasHostile(*n, *n->Owner))
                    defend = n;
            }
            const std::string who = unit->Camp->Rec->Name.Str();
            if (defend != nullptr && UnitCategory(*unit) == kCategoryLand) {
                if (log)
                    DebugLog(SJ("防衛撤退 ") + who + "(" + unit->Area->Rec->Name.Str() + "->" +
                             defend->Rec->Name.Str());
                Order(*unit, *defend);
                continue;
            }
            const int64_t q = AlliedPower(area, *unit->Camp);
            // Fighting on needs a joint power no smaller than the garrison's, and a unit that
            // still matters. With q = 1000 against a garrison of 800, a unit of power 100 stays;
            // one of power 60 stays only with at least a third of its strength, such as 10 of 30.
            if (q >= area.GarrisonPower &&
                (UnitPower(*unit) >= q / 10 || 3 * int64_t{unit->Strength} >= unit->MaxStrength)) {
                if (log)
                    DebugLog(SJ("継続 ") + who + " " + unit->Name.Str() + "(" +
                             area.Rec->Name.Str());
                Invade(*unit, area.Index);
            } else {
                if (log)
                    DebugLog(SJ("撤退 ") + who + " " + unit->Name.Str() + "(" +
                             area.Rec->Name.Str());
                Retreat(*unit);
            }
        }
    }
}

// Needs an area whose owner has a record, which Run checks, and the garrison and threat figures
// Run has filled in. It settles the special cases first and hands what is left of the garrison's
// power to CommitCandidates.
void TOperationsPlanner::CampThinking(TArea& area) {
    TCamp& owner = *area.Owner;
    const bool log = PlanningLog();
    int help = -1;
    // Help goes to a neighbour only while the area itself is free of hostile units; the first
    // match is taken.
    if (!HasHostile(area, owner)) {
        const int used = UsedNeighbourCount(*area.Rec);
        for (int k = 0; k < used && help < 0; ++k) {
            TArea* n = Neighbour(area, k);
            if (n == nullptr || n->Owner == nullptr) continue;
            if (HasHostile(*n, *n->Owner) && IsAllied(CampRelation(*n->Owner, owner)))
                help = n->Index;
        }
    }
    ThinkAboutForeignUnits(area, owner);
    if (const TButaiList* slot0 = Slot0Units(area)) {
        int64_t sum = 0;
        // The + 1 avoids dividing by zero for a camp without fronts. Power 6000 with 2 fronts
        // gives 400; with units of 150 each, three are reserved, since the sum is still 300 before
        // the third. Their Assigned mark keeps them out of CommitCandidates.
        const int64_t cover = int64_t{owner.Power} / (int64_t{owner.FrontCount} + 1) / 5;
        for (TButai* unit : *slot0) {
            if (unit->Arms == nullptr || unit->Arms->Kind != 10) continue;
            if (sum < cover) {
                sum += UnitPower(*unit);
                unit->Assigned = 1;
            }
        }
    }
    const TArea* threat_area = AreaAt(area.ThreatArea);
    const int64_t r = threat_area != nullptr ? RelationEntry(owner, threat_area->Owner) / 2 : 0;
    const bool capital_here = area.Rec->Name.View() == owner.Rec->CapitalName.View();
    // A garrison of 1000 at relation 40 gives r = 20 and a share of 530. Less 100 hostile power in
    // the area and a threat of 300 at a CampParam4 of 50, the surplus is 280.
    int64_t surplus = int64_t{area.GarrisonPower} * (r + 33) / 100 - HostilePower(area, owner) -
                      int64_t{area.Threat} * owner.Rec->CampParam4 / 100;
    // These tests are ordered by precedence, each overriding the ones before. A weak threat frees
    // the whole garrison, a MinThreat of 0 cuts that to half, and a capital holding less than a
    // tenth of its camp's power gives nothing.
    if (area.ThreatIsWeak && !capital_here) surplus = area.GarrisonPower;
    if (area.MinThreat == 0) surplus = area.GarrisonPower / 2;
    const int64_t limit = int64_t{area.MinThreat} * owner.Rec->CampParam5 / 100;
    if (capital_here && owner.Power / 10 > area.GarrisonPower) surplus = 0;
    if (log)
        DebugLog(area.Rec->Name.Str() + SJ("COM思考(") + std::to_string(area.GarrisonPower) +
                 ") max " + std::to_string(area.Threat) + "(" + AreaName(threat_area) + ")" +
                 " min " + std::to_string(area.MinThreat) + "(" +
                 AreaNameAt(ctx_.World, area.WeakestArea) + ")" + " yojo " +
                 std::to_string(surplus) + " inva " + std::to_string(limit));
    {
        TArea* safe = nullptr;
        const int used = UsedNeighbourCount(*area.Rec);
        for (int k = 0; k < used; ++k) {
            TArea* n = Neighbour(area, k);
            // The loop does not stop at a match, so the last suitable neighbour becomes the
            // refuge.
            if (n != nullptr && n->Owner != nullptr && IsAllied(CampRelation(*n->Owner, owner)) &&
                !HasHostile(*n, owner))
                safe = n;
        }
        const TButaiList* slot0 = Slot0Units(area);
        if (safe != nullptr && slot0 != nullptr) {
            const TButaiList units = *slot0;
            // Units with morale below 50 are sent there and marked. Morale of exactly 50 neither
            // withdraws nor qualifies in CommitCandidates, which asks for more than 50.
            for (TButai* unit : units) {
                if (unit->Camp == nullptr || unit->Camp == ctx_.Player || unit->Morale >= 50)
                    continue;
                if (!IsAllied(CampRelation(*unit->Camp, owner))) continue;
                Order(*unit, *safe);
                unit->Assigned = 1;
            }
        }
    }
    TArea* capital = ctx_.World.FindAreaObj(owner.Rec->CapitalName.View());
    bool danger = false;
    if (capital != nullptr && capital->Owner != nullptr) {
        danger = HostilePower(*capital, *capital->Owner) > 0;
        const int used = UsedNeighbourCount(*capital->Rec);
        for (int k = 0; k < used && !danger; ++k) {
            TArea* n = Neighbour(*capital, k);
            // A neighbour endangers the capital when its hostile power exceeds four thirds of the
            // capital's garrison: with 900 there, 1200 is not enough and 1201 is. Written as
            // products in 64 bits to avoid rounding and overflow.
            if (n != nullptr &&
                3 * int64_t{HostilePower(*n, owner)} > 4 * int64_t{capital->GarrisonPower})
                danger = true;
        }
    }
    // Comes last, so it replaces even a surplus that was set to 0 above.
    if (danger) surplus = area.GarrisonPower / 2;
    if (surplus > 0)
        CommitCandidates(area, owner, surplus, ClampToInt32(limit), help, capital, danger);
    ctx_.Show(area.Index);
}

// Spends the surplus on the area's available units, weakest first. The candidates are gathered
// from all slots before the first order is placed, so orders cannot disturb the gathering.
void TOperationsPlanner::CommitCandidates(TArea& area, TCamp& owner, int64_t surplus, int limit,
                                          int help, TArea* capital, bool danger) {
    const bool log = PlanningLog();
    std::vector<TButai*> candidates;
    for (TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst)) continue;
        for (TButai* u : inst->Units) {
            if (u->Camp == nullptr || u->Arms == nullptr || u->Area == nullptr) continue;
            if (!IsAllied(CampRelation(*u->Camp, owner)) || u->Camp == ctx_.Player) continue;
            if (u->State == kStateProducing || u->State == kStateModifying) continue;
            if (u->Arms->Kind == kKindInfantry && u->State == kStateLoaded) continue;
            if (u->Assigned != 0 || u->UnitRef2 == 1 || u->Morale <= 50) continue;
            if (log)
                DebugLog(u->CampName.Str() + u->Arms->ShortName.Str() + "=" +
                         std::to_string(UnitPower(*u)));
            candidates.push_back(u);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const TButai* a, const TButai* b) {
        return UnitPower(*a) < UnitPower(*b);
    });
    // Stops once the surplus is used up, but the last unit may overdraw it: 280 with units of 100,
    // 120 and 150 commits all three and ends at -90.
    for (size_t next = 0; surplus > 0 && next < candidates.size(); ++next) {
        TButai& u = *candidates[next];
        const int category = UnitCategory(u);
        if (log) DebugLog(u.Arms->ShortName.Str() + "(" + std::to_string(u.Id) + SJ(")思考中"));
        if (u.Arms->Kind == 7) {
            if (TArea* t = NearestHostileTheatreArea(u)) {
                // Within its range the unit is sent straight to the target; farther away it gets
                // only the next step towards it.
                if (ctx_.Distance(u.Area->Index, t->Index) <= u.Arms->Range) {
                    Order(u, *t);
                } else if (TArea* n =
                               search_.NextStepTowards(*u.Camp, *u.Area, *t, kCategoryLand, 1)) {
                    Order(u, *n);
                }
            }
        }
        // Helping a neighbour comes before the defence of the capital, and both come before
        // attacks and redeployment.
        if (help != -1) {
            Order(u, *AreaAt(help));
        } else if (danger && capital != nullptr) {
            if (log) DebugLog(SJ("首都緊急防衛"));
            if (TArea* n = search_.NextStepTowards(*u.Camp, *u.Area, *capital, StepCategory(u), 1))
                Order(u, *n);
        } else if (area.Threat != 0 && category != kCategoryAir) {
            // The surplus shrinks with every unit, so an area can begin by attacking and then
            // hold: with a limit of 150, a surplus of 280 attacks and one of 60 stays. If both are
            // equal, nothing is ordered.
            if (limit < surplus) {
                if (log)
                    DebugLog(area.Rec->Name.Str() + u.Arms->Name.Str() + SJ(":進攻") +
                             std::to_string(candidates.size() - next - 1));
                if (!Invade(u, -1) && log) DebugLog(SJ("攻めたいけど攻められません"));
            } else if (limit > surplus && log) {
                DebugLog(area.Rec->Name.Str() + u.Arms->Name.Str() + SJ(":ステイ"));
            }
        } else {
            // Infantry goes off to repair another area only when its own is at full integrity.
            if (u.Arms->Kind == kKindInfantry && AreaIntegrity(*u.Area) == 100) {
                const int t = InfantryRepairTarget(u);
                if (t != -1) Order(u, *AreaAt(t));
            }
            if (category == kCategoryAir) {
                int b = -1;
                // Half of the aircraft on average look for a better base. The others, and those
                // that find none, go on to the missions below.
                if (ctx_.Random(2) == 0) b = BestAirBase(u);
                if (b != -1) {
                    Order(u, *AreaAt(b));
                } else {
                    // MinThreat still at 999999 means that EvaluateArea found no neighbour to
                    // attack, so there is time to patrol.
                    if (area.MinThreat == 999999 && (IsFighterType(u) || u.Arms->Kind == 5))
                        PatrolRoute(u);
                    if (IsFighterType(u) || CanStrikeGround(u)) {
                        const int t = BombingTarget(u);
                        if (t != -1) {
                            Order(u, *AreaAt(t));
                            // FormRaids picks its leaders by this mark at the start of the Faction
                            // phase and clears it for the units that fly.
                            u.BombingMission = 1;
                        }
                    }
                    if (u.Arms->Kind == kKindCarrierAircraft) {
                        const int t = CarrierForAircraft(u);
                        if (t != -1) Order(u, *AreaAt(t));
                    }
                    if (u.Arms->Kind == kKindAircraftCarrier &&
                        CarriedCount(u) < u.Arms->CarryCapacity) {
                        const int t = NearestCarrierBase(u);
                        if (t != -1) Order(u, *AreaAt(t));
                    }
                }
            }
            if (u.DestArea == -1) {
                if (TArea* t = WeakLandConnectTarget(area, *u.Camp, surplus)) {
                    if (TArea* n = search_.NextStepTowards(*u.Camp, area, *t, StepCategory(u), 1)) {
                        // Order covers a single step only; the final target is kept here so that a
                        // later Run can lead the unit on towards it.
                        u.UnitRef3 = t->Index;
                        Order(u, *n);
                    }
                } else {
                    if (log) DebugLog(area.Rec->Name.Str() + u.Arms->Name.Str() + SJ(":移動"));
                    RedeployUnit(u);
                }
            }
        }
        // Charged whether or not an order was placed, so units that stay put use up the surplus
        // too.
        surplus -= UnitPower(u);
    }
}

// The order of the stages matters: recounts, then garrison powers, then evaluation and maps for
// every area, and only then the decisions, which also read the figures of other areas such as the
// capital's.
void TOperationsPlanner::Run() {
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        if (TArea* area = AreaAt(i)) RecountArea(*area);
    }
    CountPlayerRoutes();
    const std::vector<int> order = ShuffledAreaOrder(ctx_);
    // A separate pass, since CampThinking compares the capital's garrison with its neighbours and
    // that area may come later in the shuffled order.
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        TArea* area = AreaAt(i);
        if (area != nullptr && area->Owner != nullptr)
            area->GarrisonPower = AlliedPower(*area, *area->Owner);
    }
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        if (TArea* area = AreaAt(i)) EvaluateArea(ctx_, *area);
        // The maps are planned in shuffled order while the evaluation runs by index; the shuffled
        // list needs an entry for every area, as it is read here without a check.
        TArea* planned = AreaAt(order[static_cast<size_t>(i)]);
        if (planned != nullptr && planned->Owner != nullptr)
            search_.PlanMap(*planned->Owner, *planned);
    }
    for (int index : order) {
        TArea* area = AreaAt(index);
        if (area == nullptr || area->Owner == nullptr || area->Owner->Rec == nullptr) continue;
        if (const TButaiList* slot0 = Slot0Units(*area)) {
            const TButaiList units = *slot0;
            for (TButai* unit : units) {
                // Units with a target from an earlier round take their next step before the area
                // thinks. They are marked even when the target no longer resolves to an area, so
                // CommitCandidates leaves them alone.
                if (unit->UnitRef3 == -1 || unit->Camp == nullptr || unit->Camp == ctx_.Player)
                    continue;
                unit->Assigned = 1;
                TArea* target = AreaAt(unit->UnitRef3);
                if (target == nullptr || unit->Arms == nullptr) continue;
                if (TArea* n = search_.NextStepTowards(*unit->Camp, *area, *target,
                                                       StepCategory(*unit), 1))
                    Order(*unit, *n);
            }
        }
        if (area->Owner->Index < 3) {
            NeutralGroundThinking(*area);
        } else {
            CampThinking(*area);
        }
    }
}

void PlanOperations(const TPlanningContext& ctx) {
    // The planner lives for one call only; what has to last until the next round must be stored in
    // the world's objects or the context's variables.
    TOperationsPlanner planner(ctx);
    planner.Run();
}
