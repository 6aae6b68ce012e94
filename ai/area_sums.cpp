/*
 * Adds up the strength of the units based at an area's slot 0 and classifies single units by the
 * role they can play. The sums all go through Slot0Units, which hides the unused slot, and then
 * filter by the relation between the unit's camp and the given one. Nothing here changes the
 * world, so these functions can be called at any point of a planning step.
 */
#include "ai/area_sums.h"

#include <algorithm>

#include "media/int_utils.h"
#include "media/log.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

// The result points at the slot's own list, not at a copy. A used slot without units gives an
// empty list rather than nullptr.
const TButaiList* Slot0Units(const TArea& area) {
    const TInst* slot0 = area.Slots[0];
    if (slot0 == nullptr || slot0->Rec.TypeName.View() == EmptySlotTypeName()) return nullptr;
    return &slot0->Units;
}

int32_t AlliedPower(const TArea& area, const TCamp& camp) {
    const TButaiList* units = Slot0Units(area);
    if (units == nullptr) return 0;
    // Summed in 64 bits and clamped once at the end, so large stacks cannot wrap around.
    int64_t sum = 0;
    for (const TButai* unit : *units) {
        if (unit->Camp != nullptr && IsAllied(CampRelation(*unit->Camp, camp)))
            sum += UnitPower(*unit);
    }
    return ClampToInt32(sum);
}

int32_t HostilePower(const TArea& area, const TCamp& camp) {
    const TButaiList* units = Slot0Units(area);
    if (units == nullptr) return 0;
    int64_t sum = 0;
    for (const TButai* unit : *units) {
        if (unit->Camp != nullptr && CampRelation(*unit->Camp, camp) == 0) sum += UnitPower(*unit);
    }
    return ClampToInt32(sum);
}

int64_t HostileAirStrength(const TArea& area, const TCamp& camp, int mask) {
    const TButaiList* units = Slot0Units(area);
    if (units == nullptr) return 0;
    int64_t sum = 0;
    for (const TButai* unit : *units) {
        if (unit->Camp == nullptr || unit->Arms == nullptr) continue;
        if (CampRelation(*unit->Camp, camp) != 0) continue;
        if ((CategoryClassBit(unit->Arms->Category) & mask) == 0) continue;
        // Widened before the multiplication; an Attack[0] of 40 with a Mobility of 60 adds 2400.
        sum += int64_t{unit->Arms->Attack[0]} * unit->Arms->Mobility;
    }
    return sum;
}

int AirfieldAnySlot(const TArea& area) {
    // Searched from the top, so the first match is the highest slot.
    for (int j = kSlotCount - 1; j >= 0; --j) {
        const TInst* inst = area.Slots[j];
        if (inst != nullptr && inst->Rec.TypeName.View() != EmptySlotTypeName() &&
            (inst->Rec.InstFlags & kInstFlagAirfield) != 0)
            return j;
    }
    return -1;
}

int StepCategory(const TButai& unit) {
    if (unit.TransportForm == kTransportTroop) {
        // The saved arms record is what tells a land force from other cargo; if it is missing or
        // not of the land category, the unit steps by its present category.
        if (const TArmsRec* carried = ArmsRecAt(unit.SavedArmsIndex);
            carried != nullptr && carried->Category == kCategoryLand)
            return kCategoryLand;
    }
    return UnitCategory(unit);
}

bool IsFighterType(const TButai& unit) {
    const TArmsRec* arms = unit.Arms;
    // Either test is enough: Attack 30/30 with Mobility 55 is a fighter, with Mobility 50 it is
    // not. A unit can pass this and CanStrikeGround at once.
    return arms != nullptr && arms->Category == kCategoryAir &&
           (arms->Attack[1] < arms->Attack[0] || arms->Mobility > 50);
}

bool CanStrikeGround(const TButai& unit) {
    const TArmsRec* arms = unit.Arms;
    return arms != nullptr && (arms->Category == kCategoryAir || arms->Category == kCategoryBoat) &&
           arms->Attack[1] > 20;
}

bool PlanningLog() {
    return DebugLogEnabled();
}

std::string AreaName(const TArea* area) {
    // Null gives an empty name, so log lines can be built without testing the area first.
    return area != nullptr ? area->Rec->Name.Str() : std::string();
}

std::string AreaNameAt(const TWorld& world, int index) {
    return AreaName(world.AreaAt(index));
}
