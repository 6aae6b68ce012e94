/*
 * Turns a chosen destination into orders on units: the steps in Route, the destination area and
 * slot, and the state. ReserveMove does this for one unit and picks the rule by the category of
 * its arms. For the player's selection, CanReach and SelectionRange judge a step without changing
 * the units, OrderSelectionStep then orders it and adds up the distance moved, and CloseSelection
 * adds the way home for air units and boats. Route is a fixed array whose used part ends at the
 * first -1, and new legs are searched from its last step.
 */
#include "combat/move_orders.h"

#include <algorithm>
#include <string>

#include "combat/area_links.h"
#include "combat/route_search.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

// A category out of range gives 0 and so adds nothing to a mask; category 2 gives 4.
int CategoryBit(int category) {
    return category >= 0 && category < kCategoryCount ? 1 << category : 0;
}

// A route of 5, 9, -1 gives 9. An empty route gives the area the unit stands in, or -1 when it has
// none.
int FinalRouteArea(const TButai& unit) {
    int last = -1;
    for (int32_t step : unit.Route) {
        if (step == -1) break;
        last = step;
    }
    if (last != -1) return last;
    return unit.Area != nullptr ? unit.Area->Index : -1;
}

void DropFirstRouteStep(TButai& unit) {
    std::copy(std::begin(unit.Route) + 1, std::end(unit.Route), std::begin(unit.Route));
    // The shift leaves the old last step in place twice, so the end has to be cleared by hand.
    unit.Route[kRouteLength - 1] = -1;
}

namespace {

int RouteLength(const TButai& unit) {
    int n = 0;
    while (n < kRouteLength && unit.Route[n] != -1) ++n;
    return n;
}

}  // namespace

// Appends to the route and never replaces it, so calls in a row chain their legs, each starting
// where the one before ended.
void ExtendRoute(TButai& unit, int areaIndex) {
    TWorld* world = unit.World;
    const int s = FinalRouteArea(unit);
    int n = RouteLength(unit);
    // Already there: the target is still written as a step, so a unit with an empty route ordered
    // to its own area 7 gets 7 as its only step.
    if (s == areaIndex) {
        // A full route has no place left for the target.
        if (n < kRouteLength) unit.Route[n] = areaIndex;
        return;
    }
    if (world == nullptr) return;
    TArea* from = world->AreaAt(s);
    TArea* to = world->AreaAt(areaIndex);
    if (from == nullptr || to == nullptr) return;
    // A target without an owner, or a unit without a camp, counts as not allied.
    const bool force_new = to->Owner == nullptr || unit.Camp == nullptr ||
                           !IsAllied(CampRelation(*unit.Camp, *to->Owner));
    const TRoutePath path =
        FindRoute(*world, *from, *to, UnitCategory(unit) == kCategorySea, force_new);
    // Steps that no longer fit into Route are dropped.
    for (int i = 0; i < path.Count && n < kRouteLength; ++i) unit.Route[n++] = path.Steps[i];
}

namespace {

// Only the destination is reset; Route and State keep what they held.
void CancelOrder(TButai& unit, const std::string& why) {
    unit.DestArea = -1;
    unit.DestSlot = -1;
    DebugLog(why);
}

void GoTo(TButai& unit, int t, int slot) {
    ExtendRoute(unit, t);
    unit.DestArea = t;
    unit.DestSlot = slot;
}

// Air units and boats: bit 1 goes out, bit 2 adds the way back unless the target
// gives them a base (`baseSlot` is not -1).
void OrderFlyer(TButai& unit, int t, int slot, int flags, bool mustReturn) {
    // Orders are not cleared first, so successive outward steps of a flyer add up to one route.
    if (flags & kMoveGo) {
        GoTo(unit, t, slot);
        unit.State = kStateOrdered;
    }
    // The way back is appended behind the outward leg and replaces the destination. A unit in area
    // 3 sent to 8 with both flags gets a route to 8 and on to 3, and DestArea ends as 3. With the
    // return flag alone, State is left as it is.
    if ((flags & kMoveReturn) && mustReturn && unit.Area != nullptr) {
        ExtendRoute(unit, unit.Area->Index);
        unit.DestArea = unit.Area->Index;
        unit.DestSlot = 0;
    }
}

}  // namespace

void ReserveMove(TButai& unit, int areaIndex, int slot, int flags) {
    if (unit.State == kStateProducing) {
        ClearOrders(unit);
        return;
    }
    TArea* target = unit.World != nullptr ? unit.World->AreaAt(areaIndex) : nullptr;
    if (target == nullptr || unit.Area == nullptr || unit.Camp == nullptr || unit.Arms == nullptr) {
        LogError("MvRsrv: unit " + unit.Name.Str() + " or area " + std::to_string(areaIndex) +
                 " is not usable");
        return;
    }
    const int category = unit.Arms->Category;
    // Cold at either end is enough to stop the move, and only these two categories are held by it
    // here.
    if (ColdWave > 0 && (category == kCategoryLand || category == kCategorySea) &&
        (target->Rec->ColdArea > 0 || unit.Area->Rec->ColdArea > 0)) {
        CancelOrder(unit, SJ("MvRsrv 寒波により移動不可"));
        return;
    }
    if (IsClosedTo(*target, *unit.Camp)) {
        CancelOrder(unit, SJ("MvRsrv 不戦国により移動不可"));
        return;
    }
    switch (category) {
        case kCategorySea:
            // Without a sea link the unit keeps its earlier orders.
            if (IsSeaLinked(*unit.Area, *target)) {
                ClearOrders(unit);
                GoTo(unit, areaIndex, slot);
                unit.State = kStateOrdered;
            }
            break;
        case kCategoryAir:
            // A unit on a carrier has to come back even when the target has an airfield slot for
            // its camp.
            OrderFlyer(unit, areaIndex, slot, flags,
                       unit.Carrier != nullptr || AirfieldSlot(*target, *unit.Camp) == -1);
            break;
        case kCategoryBoat:
            OrderFlyer(unit, areaIndex, slot, flags, PortSlot(*target, *unit.Camp) == -1);
            break;
        case kCategoryMissile:
            // No route is searched: the target itself is the first step.
            unit.Route[0] = areaIndex;
            unit.DestArea = areaIndex;
            unit.DestSlot = slot;
            unit.State = kStateOrdered;
            break;
        default:
            // A carried unit gets no route of its own here; the loop below hands it the carrier's
            // destination when the carrier is ordered.
            if (unit.Carrier == nullptr) {
                ClearOrders(unit);
                GoTo(unit, areaIndex, slot);
                unit.State = kStateOrdered;
                for (TButai* cargo : unit.Carried) {
                    if (cargo == nullptr) continue;
                    ClearOrders(*cargo);
                    GoTo(*cargo, areaIndex, slot);
                }
            }
            break;
    }
    DebugLog("MvRsrv " + unit.CampName.Str() + ":" + unit.Arms->ShortName.Str() + ":" +
             unit.AreaName.Str() + ">" + target->Rec->Name.Str() + ":" + std::to_string(slot));
    // Stands after the switch so that it overrides the ordered state set there.
    if (unit.Carrier != nullptr) unit.State = kStateLaunched;
}

namespace {

// The cost of a step: the land distance, or the neighbour's step value for an
// adjacent step after the first (a value the lookup does not know is out of reach).
int64_t StepCost(const TArea& from, int to, int alreadyMoved) {
    int64_t d = LandSteps(from.Index, to);
    // A neighbour costs 1 as the first step and its own value later: with value 3, the same step
    // costs 1 and then 3.
    if (d == 1 && alreadyMoved != 0) {
        const int value = NeighbourValue(*from.Rec, to);
        d = value < 0 ? kUnreachableDistance : value;
    }
    return d;
}

bool HostileUnitIn(const TArea& area, const TCamp& camp) {
    return HasHostile(area, camp);
}

}  // namespace

// Each bit in the mask runs its own tests on one shared result, so a mixed selection has to
// satisfy all of its kinds. Some later tests set the result back to true and lift earlier
// refusals, so the order of the blocks is part of the rule.
bool CanReach(int fromIndex, int toIndex, int alreadyMoved, int range, int kindMask, int homeArea) {
    if (range < 0) return false;
    if (PlayerCamp == nullptr) return false;
    TWorld* world = PlayerCamp->World;
    if (world == nullptr) return false;
    TArea* from = world->AreaAt(fromIndex);
    TArea* to = world->AreaAt(toIndex);
    if (from == nullptr || to == nullptr) return false;
    const TCamp& player = *PlayerCamp;
    bool ok = true;
    const int64_t d = StepCost(*from, toIndex, alreadyMoved);
    auto must_come_back = [&]() {
        TArea* home = world->AreaAt(homeArea);
        const int64_t e = home != nullptr ? StepCost(*home, toIndex, alreadyMoved)
                                          : int64_t{kUnreachableDistance};
        // The step and the distance between home and target must fit into the range together. With
        // range 6 and d 4, a home 2 away passes (4 < 4 is false) and one 3 away fails (3 < 4).
        return range - e < d;
    };
    if (kindMask & 1) {
        if (d > 1) ok = false;
        if (IsSeaArea(*to) && !IsSeaLinked(*from, *to)) ok = false;
    }
    if (kindMask & 2) {
        if (!IsSeaLinked(*from, *to)) ok = false;
        if (d > 1) ok = false;
        // Staying in place is allowed whatever the tests above said.
        if (d == 0) ok = true;
    }
    if (kindMask & 4) {
        if (AirfieldSlot(*to, player) != -1) {
            if (d > range) ok = false;
        } else if (must_come_back()) {
            ok = false;
        }
    }
    if (kindMask & 8) {
        if (range < d) ok = false;
        if (to->Owner != nullptr && IsAllied(CampRelation(*to->Owner, player))) ok = false;
        // A target closer than 2 passes despite range or alliance; the sea test comes after it, so
        // a sea area is refused at any distance.
        if (d < 2) ok = true;
        if (IsSeaArea(*to)) ok = false;
    }
    if (kindMask & 16) {
        if (PortSlot(*to, player) != -1) {
            if (d > range) ok = false;
        } else if (must_come_back()) {
            ok = false;
        }
    }
    // Only for a mask of exactly bits 1 and 4: a neighbouring area with a hostile unit, or with
    // relation 0 to its owner, passes even if the way back is too long.
    if (kindMask == 5 && d == 1) {
        if (HostileUnitIn(*to, player) || CampRelation(to->Owner, &player) == 0) ok = true;
    }
    // The comparison is with the whole mask, so a mixed mask such as 5 is still stopped by cold
    // although it contains bit 4.
    if (ColdWave > 0 && kindMask != 4 && kindMask != 8 &&
        (from->Rec->ColdArea > 0 || to->Rec->ColdArea > 0)) {
        ok = false;
    }
    // Comes last and returns directly, so no exception above can open a closed area.
    if (IsClosedTo(*to, player)) return false;
    return ok;
}

// Categories 0 and 2 together give 1 | 4 = 5, the mixed case that CanReach treats specially.
int SelectionKindMask(const TButaiList& units) {
    int mask = 0;
    for (const TButai* unit : units) {
        if (unit->Arms != nullptr) mask |= CategoryBit(unit->Arms->Category);
    }
    return mask;
}

// The unit with the least range left decides: ranges 5 and 8 with 2 and 6 already moved leave 3
// and 2, so the result is 2. It can fall below zero, which CanReach refuses.
int SelectionRange(const TButaiList& units) {
    int64_t range = INT32_MAX;
    for (TButai* unit : units) {
        if (unit->Arms == nullptr) continue;
        // One carried unit that is not an air unit holds the whole selection at 0.
        if (unit->Carrier != nullptr && unit->Arms->Category != kCategoryAir) return 0;
        range = std::min<int64_t>(range, int64_t{unit->Arms->Range} - MovedDistance(*unit));
    }
    return units.empty() ? 0 : static_cast<int>(std::max<int64_t>(range, INT32_MIN));
}

// Returns the cost of the step, or 0 when there is no player world or starting area. The cost is
// worked out once and charged to each unit that moves.
int OrderSelectionStep(const TButaiList& units, int from, int to, bool firstStep) {
    if (PlayerCamp == nullptr || PlayerCamp->World == nullptr) return 0;
    TArea* area = PlayerCamp->World->AreaAt(from);
    if (area == nullptr) return 0;
    const int cost =
        static_cast<int>(std::min<int64_t>(StepCost(*area, to, firstStep ? 0 : 1), INT32_MAX));
    for (TButai* unit : units) {
        if (unit->Arms == nullptr) continue;
        // The first step starts a new order, so distance and orders left from an earlier one must
        // go before anything is added.
        if (firstStep) {
            MovedDistance(*unit) = 0;
            ClearOrders(*unit);
        }
        // Loaded infantry is reset above but gets neither distance nor an order of its own.
        if (unit->Arms->Kind == kKindInfantry && unit->State == kStateLoaded) continue;
        MovedDistance(*unit) = static_cast<int32_t>(
            std::min<int64_t>(int64_t{MovedDistance(*unit)} + cost, INT32_MAX));
        const int category = unit->Arms->Category;
        // Air units and boats get only the outward leg here; asking for the return at each step
        // would put a way home between the steps.
        ReserveMove(*unit, to, 0,
                    category == kCategoryAir || category == kCategoryBoat ? kMoveGo
                                                                          : kMoveGo | kMoveReturn);
    }
    return cost;
}

// Meant to follow the last step, with `at` as the area reached. If that area gives the unit no
// base, the route is extended to unit.Area, which the orders have not changed and which is still
// the starting point.
void CloseSelection(const TButaiList& units, int at) {
    for (TButai* unit : units) {
        if (unit->Arms == nullptr || unit->Area == nullptr) continue;
        const int category = unit->Arms->Category;
        if (category == kCategoryAir || category == kCategoryBoat)
            ReserveMove(*unit, at, 0, kMoveReturn);
    }
}
