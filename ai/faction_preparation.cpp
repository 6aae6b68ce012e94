/*
 * Tidies and completes the orders of all units before the Faction phase uses them. The functions
 * share no state of their own; they pass results on through the units' DestArea, Route, State and
 * BombingMission, so their order matters. Orders are first dropped, then given to idle units, and
 * only then are fighters held back and bombing missions grouped. The exported helpers measure the
 * air cover a route would meet and tell whether two units fly the same one.
 */
#include "ai/faction_preparation.h"

#include <algorithm>
#include <string>

#include "ai/area_sums.h"
#include "combat/combat_info.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"

int64_t AirCover(const TArea& area, const TCamp& camp) {
    const TButaiList* units = Slot0Units(area);
    if (units == nullptr) return 0;
    int64_t cover = 0;
    for (const TButai* u : *units) {
        if (u->Camp == nullptr || u->Arms == nullptr || !IsAllied(CampRelation(*u->Camp, camp)))
            continue;
        // The division by 7 is done for each unit and truncates: an Attack[0] of 20 gives 2, and
        // anything below 7 adds nothing however many such units there are.
        cover += u->Arms->Category == kCategoryAir ? u->Arms->Attack[0] : u->Arms->Attack[0] / 7;
    }
    return cover;
}

int64_t RouteAirCover(const TPlanningContext& ctx, const TButai& unit) {
    int64_t cover = 0;
    for (int32_t step : unit.Route) {
        if (step == -1) break;
        const TArea* area = ctx.World.AreaAt(step);
        if (area == nullptr || area->Owner == nullptr || unit.Camp == nullptr) continue;
        // Measured from the side of the area's owner, so units of the owner's allies based there
        // count as well.
        if (CampRelation(*area->Owner, *unit.Camp) == 0) cover += AirCover(*area, *area->Owner);
    }
    return cover;
}

bool SameRoute(const TButai& a, const TButai& b) {
    for (int k = 0; k < kRouteLength; ++k) {
        if (a.Route[k] != b.Route[k]) return false;
        // Tested after the comparison, so both routes are known to end here; whatever lies behind
        // the -1 is ignored.
        if (a.Route[k] == -1) break;
    }
    return true;
}

namespace {

std::string ArmsName(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Name.Str() : std::string();
}

// A linear search that serves the log lines only; a unit not in the list gives the list's size.
int PositionOf(const TPlanningContext& ctx, const TButai* unit) {
    const auto& all = ctx.World.AllButai;
    return static_cast<int>(std::find(all.begin(), all.end(), unit) - all.begin());
}

void ResetMarks(const TPlanningContext& ctx) {
    for (int i = 0; i < ctx.AreaCount(); ++i) {
        TArea* area = ctx.World.AreaObjects[i];
        if (area == nullptr) continue;
        area->Rec->Visible = 0;
        area->Claimant = -1;
    }
    for (TButai* unit : ctx.World.AllButai) {
        unit->CheckMark = 0;
        unit->Pending = 0;
    }
}

void DropPointlessOrders(const TPlanningContext& ctx) {
    const bool log = PlanningLog();
    for (size_t n = 0; n < ctx.World.AllButai.size(); ++n) {
        TButai& unit = *ctx.World.AllButai[n];
        if (log)
            DebugLog(std::to_string(n) + " " +
                     (unit.Camp != nullptr ? unit.Camp->Rec->Name.Str() : "") + " " +
                     AreaName(unit.Area));
        // A unit without a destination has DestArea -1 and does not match its own area, so it is
        // left alone here.
        if (unit.Area == nullptr || unit.DestArea != unit.Area->Index) continue;
        // An air group's route may end where it began. A second route entry shows that it leads
        // somewhere in between, so the order is kept.
        if (IsAirGroup(unit) && unit.Route[1] != -1) continue;  // out and back
        ClearOrders(unit);
        // OrderIdleUnits passes over units that are neither on standby nor airborne, so this state
        // is what lets it give the unit a new order.
        unit.State = kStateStandby;
    }
}

// Only units without a destination, with strength left and on standby or airborne are considered.
// The attack in a foreign area is given to the player's units too; only the patrol further down
// leaves them out.
void OrderIdleUnits(const TPlanningContext& ctx) {
    for (TButai* unit : ctx.World.AllButai) {
        if (unit->DestArea != -1 || unit->Strength == 0) continue;
        if (unit->State != kStateStandby && unit->State != kStateAirborne) continue;
        TArea* area = unit->Area;
        if (area == nullptr || unit->Camp == nullptr || unit->Arms == nullptr) continue;
        // An area without an owner counts as foreign.
        const bool allied =
            area->Owner != nullptr && IsAllied(CampRelation(*area->Owner, *unit->Camp));
        if (!allied) {
            unit->DestArea = area->Index;
            unit->Route[0] = area->Index;
            unit->DestSlot = 0;
            if (!IsSeaArea(*area)) {
                // Aims at the first used slot that is not a vacant lot and still has HP. Slot 0
                // remains the target when there is none, and in sea areas.
                for (int j = 0; j < kSlotCount; ++j) {
                    const TInst* inst = area->Slots[j];
                    if (IsUsedSlot(inst) && inst->Rec.TypeName.View() != VacantLotTypeName() &&
                        inst->Rec.HP != 0) {
                        unit->DestSlot = j;
                        break;
                    }
                }
            }
            continue;
        }
        const int category = unit->Arms->Category;
        if ((category == kCategoryAir || category == kCategoryBoat) && unit->Camp != ctx.Player) {
            if (PlanningLog())
                DebugLog(SJ("エリア哨戒") + unit->Arms->ShortName.Str() + "@" +
                         area->Rec->Name.Str());
            unit->DestArea = area->Index;
            unit->Route[0] = area->Index;
            unit->DestSlot = 0;
        }
    }
}

// Looks at the computer camps' fighters in slot 0 of each area. With fewer than three idle, the
// first three with a destination lose their orders, or all of them if there are fewer: 2 idle and
// 5 sent become 5 at home and 2 sent.
void HoldFightersBack(const TPlanningContext& ctx) {
    for (int i = kTheatreFirstArea; i < ctx.AreaCount(); ++i) {
        TArea* area = ctx.World.AreaObjects[i];
        if (area == nullptr) continue;
        const TButaiList* units = Slot0Units(*area);
        if (units == nullptr) continue;
        int idle = 0;
        // Collected first and cleared later, because the number of idle fighters is known only
        // after the whole list has been read.
        std::vector<TButai*> sent;
        for (TButai* u : *units) {
            if (u->Camp == ctx.Player || !IsAirGroup(*u) || !IsFighterType(*u)) continue;
            if (u->DestArea == -1) {
                ++idle;
            } else {
                sent.push_back(u);
            }
        }
        if (idle >= 3) continue;
        const size_t held = std::min<size_t>(3, sent.size());
        for (size_t k = 0; k < held; ++k) {
            TButai& u = *sent[k];
            if (PlanningLog())
                DebugLog(ArmsName(u) + " " + std::to_string(PositionOf(ctx, &u)) +
                         SJ("爆撃中止(1)") + std::to_string(area->Index) + ">" +
                         std::to_string(u.DestArea));
            ClearOrders(u);
        }
    }
}

// Takes each computer air group with a bombing mission as a leader and gathers the later units of
// its camp that share its route. Followers are matched by camp and route alone; their own
// BombingMission is not asked for.
void FormRaids(const TPlanningContext& ctx) {
    const bool log = PlanningLog();
    const auto& all = ctx.World.AllButai;
    for (size_t s = 0; s < all.size(); ++s) {
        TButai& leader = *all[s];
        if (leader.Camp == nullptr || leader.Camp == ctx.Player || !IsAirGroup(leader)) continue;
        if (!leader.BombingMission || leader.DestArea == -1) continue;
        const int from = leader.Area != nullptr ? leader.Area->Index : -1;
        if (log)
            DebugLog(SJ("サンプル：") + ArmsName(leader) + "(" + std::to_string(from) + "[" +
                     std::to_string(leader.Id));
        std::vector<TButai*> raid{&leader};
        // Starting behind the leader is enough, since the units before it have already had their
        // turn as leaders.
        for (size_t e = s + 1; e < all.size(); ++e) {
            if (all[e]->Camp != leader.Camp || !SameRoute(leader, *all[e])) continue;
            raid.push_back(all[e]);
            if (log)
                DebugLog(SJ("　　同行：") + ArmsName(*all[e]) + "[" + std::to_string(leader.Id));
        }
        const int64_t cover = RouteAirCover(ctx, leader);
        size_t called_off = 0;
        // Only the remainder over full sixes is called off, weakest first: of 8 units 2 stay and 6
        // fly, of 4 none fly. With a cover of 20 or less everyone flies, whatever the number.
        if (raid.size() % 6 != 0 && cover > 20) {
            std::stable_sort(raid.begin(), raid.end(), [](const TButai* a, const TButai* b) {
                return UnitPower(*a) < UnitPower(*b);
            });
            called_off = raid.size() % 6;
        }
        for (size_t m = 0; m < raid.size(); ++m) {
            TButai& u = *raid[m];
            // Built before ClearOrders, so that the log line shows the destination the unit had.
            const std::string where = std::to_string(u.Area != nullptr ? u.Area->Index : -1) + ">" +
                                      std::to_string(u.DestArea);
            const std::string who = ArmsName(u) + " " + std::to_string(PositionOf(ctx, &u));
            if (m < called_off) {
                if (log) DebugLog(who + SJ("爆撃中止(2)") + where);
                ClearOrders(u);
            } else {
                // Clearing the mark keeps a follower from being taken as the leader of another
                // raid when the outer loop reaches it.
                u.BombingMission = 0;
                if (log) DebugLog(who + SJ("爆撃実行") + where);
            }
        }
    }
}

}  // namespace

// DropPointlessOrders has to run before OrderIdleUnits: the attacks and patrols given there have
// the unit's own area as destination and would be dropped again if the two were swapped.
void PrepareFactionPhase(const TPlanningContext& ctx) {
    DebugLog("FactionPhase2");
    ResetMarks(ctx);
    DropPointlessOrders(ctx);
    OrderIdleUnits(ctx);
    HoldFightersBack(ctx);
    FormRaids(ctx);
}
